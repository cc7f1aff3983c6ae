/*
 * Builds a setting card with a combo box at its trailing end. The box's index and text changes are
 * relayed as the card's own signals. The add and select slots forward to the box and do nothing if
 * the box pointer is null.
 */
#include "fluentqt/extra/comboboxsettingcard.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/combobox.h"

#include <QHBoxLayout>

namespace FluentQt {

ComboBoxSettingCard::ComboBoxSettingCard(const QStringList &texts, FluentIcon icon, const QString &title,
                                         const QString &content, QWidget *parent)
    : SettingCard(icon, title, content, parent)
{
    m_comboBox = new ComboBox(this);
    trailingLayout()->addWidget(m_comboBox, 0, Qt::AlignRight);
    connect(m_comboBox, &ComboBox::currentIndexChanged, this, &ComboBoxSettingCard::currentIndexChanged);
    connect(m_comboBox, &ComboBox::currentTextChanged, this, &ComboBoxSettingCard::currentTextChanged);
    setStyleName(this, QStringLiteral("ComboBoxSettingCard"));
    // The initial texts are added after the signal relays are connected.
    addItems(texts);
}

void ComboBoxSettingCard::addItem(const QString &text, const QVariant &userData)
{
    // The item gets an empty icon; userData travels with it.
    if (m_comboBox)
        m_comboBox->addItem(text, QIcon(), userData);
}

void ComboBoxSettingCard::addItems(const QStringList &texts)
{
    if (m_comboBox)
        m_comboBox->addItems(texts);
}

void ComboBoxSettingCard::setCurrentIndex(int index)
{
    if (m_comboBox)
        m_comboBox->setCurrentIndex(index);
}

} // namespace FluentQt

#include "moc_comboboxsettingcard.cpp"
