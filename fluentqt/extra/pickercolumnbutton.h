#pragma once

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QVariant>

namespace FluentQt {

class PickerColumnFormatter;

// One column of a time or date field: shows the column's name until it has a value, then the value's text.
class PickerColumnButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QVariant value READ value WRITE setValue)
    Q_PROPERTY(QVariant initialValue READ initialValue WRITE setInitialValue)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)

public:
    PickerColumnButton(const QString &name, const QList<QVariant> &items, int width,
                       Qt::Alignment alignment = Qt::AlignLeft, PickerColumnFormatter *formatter = nullptr,
                       QWidget *parent = nullptr);

    QString name() const { return m_name; }
    QList<QVariant> items() const { return m_items; }
    QVariant value() const { return m_value; }
    QVariant initialValue() const { return m_initialValue; }
    Qt::Alignment alignment() const { return m_alignment; }
    // Never null: a formatter deleted elsewhere gives way to the button's own plain one.
    PickerColumnFormatter *formatter() const;

    // The texts the formatter gives for the items, in order.
    QStringList itemTexts() const;

public slots:
    void setName(const QString &name);
    void setItems(const QList<QVariant> &items);
    void setValue(const QVariant &value);
    void setInitialValue(const QVariant &value);
    void setAlignment(Qt::Alignment alignment);
    void setFormatter(FluentQt::PickerColumnFormatter *formatter);

private:
    void updateText();

    QString m_name;
    QList<QVariant> m_items;
    QVariant m_value;
    QVariant m_initialValue;
    Qt::Alignment m_alignment;
    QPointer<PickerColumnFormatter> m_formatter;
    PickerColumnFormatter *m_defaultFormatter = nullptr;
};

// A column button with the pointing-hand cursor, as both pickers build their columns.
PickerColumnButton *createColumnButton(QWidget *parent, const QString &name, const QList<QVariant> &items, int width,
                                       Qt::Alignment alignment, PickerColumnFormatter *formatter);

// The integers first to last as int variants; empty when last < first.
QList<QVariant> variantRange(int first, int last);

} // namespace FluentQt
