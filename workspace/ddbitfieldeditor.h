#pragma once

#include "dd/ddbitfield.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace FluentQt {
class ComboBox;
}

// One bit group of the editor: the DD bit field it was built from and the combo box offering
// its values.
struct DdBitFieldGroup : DdBitField
{
    FluentQt::ComboBox *combo = nullptr;
};

// Edits a packed DD value as one combo box per bit group, each offering the group's known values
// by name, and recombines the choices into one 64-bit value. Sends nothing: owners read
// valueText() when they build a payload.
class DdBitFieldEditor : public QWidget
{
    Q_OBJECT

public:
    // One group per usable bit field (non-zero mask and at least one option); others are skipped.
    explicit DdBitFieldEditor(const QList<DdBitField> &bitFields, QWidget *parent = nullptr);

    // Shows each group's part of value; bits outside every group are kept. Emits nothing.
    void setValue(quint64 value);
    quint64 value() const { return m_value; }
    // The value as unsigned decimal text.
    QString valueText() const;

signals:
    // The user changed a group and the recombined value differs from the stored one.
    void valueChanged();

private:
    void recombine();

    QList<DdBitFieldGroup> m_groups;
    quint64 m_value = 0;
};

// True when the list is not empty and every bit field in it is usable, so an editor shows all.
bool bitFieldsEditable(const QList<DdBitField> &bitFields);
