/*
 * Declares the combo-box setting card. The texts given to the constructor become the initial
 * items. The comboBox accessor exposes the box itself for anything the forwarding slots do not
 * cover.
 */
#pragma once

#include "fluentqt/extra/settingcard.h"

#include <QVariant>

namespace FluentQt {

class ComboBox;

// A setting card with a combo box at its right end.
class ComboBoxSettingCard : public SettingCard
{
    Q_OBJECT

public:
    ComboBoxSettingCard(const QStringList &texts, FluentIcon icon, const QString &title,
                        const QString &content = QString(), QWidget *parent = nullptr);

    ComboBox *comboBox() const { return m_comboBox; }

signals:
    void currentIndexChanged(int index);
    void currentTextChanged(const QString &text);

public slots:
    void addItem(const QString &text, const QVariant &userData = QVariant());
    void addItems(const QStringList &texts);
    void setCurrentIndex(int index);

private:
    ComboBox *m_comboBox = nullptr;
};

} // namespace FluentQt
