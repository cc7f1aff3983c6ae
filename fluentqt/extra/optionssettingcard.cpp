/*
 * Builds an expandable setting card whose view holds one radio button per option and whose header
 * label shows the chosen option's text. Each button carries its value in a dynamic property;
 * clicks and external calls both go through setValue, which checks the matching button, refreshes
 * the label and emits valueChanged only on a real change.
 */
#include "fluentqt/extra/optionssettingcard.h"

#include "fluentqt/extra/radiobutton.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFrame>
#include <QLabel>

namespace FluentQt {

namespace {
const char kOptionValue[] = "fqw-option-value";
} // namespace

OptionsSettingCard::OptionsSettingCard(FluentIcon icon, const QString &title, const QString &content,
                                       const QStringList &texts, QWidget *parent)
    : ExpandSettingCard(icon, title, content, parent)
{
    m_choiceLabel = new QLabel(this);
    m_choiceLabel->setObjectName(QStringLiteral("SettingCardChoice"));
    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setExclusive(true);
    addWidget(m_choiceLabel);
    viewLayout()->setContentsMargins(48, 18, 0, 18);
    viewLayout()->setSpacing(19);
    setStyleName(this, QStringLiteral("OptionsSettingCard"));
    for (const QString &text : texts)
        addOption(text);
}

void OptionsSettingCard::addOption(const QString &text, const QVariant &value)
{
    if (!m_buttonGroup || !viewLayout())
        return;
    // Without a value, the option's text serves as its value.
    const QVariant optionValue = value.isValid() ? value : QVariant(text);
    auto *button = new RadioButton(text, view());
    button->setProperty(kOptionValue, optionValue);
    m_buttonGroup->addButton(button);
    viewLayout()->addWidget(button);
    connect(button, &QAbstractButton::clicked, this, [this, button] { setValue(button->property(kOptionValue)); });
    // The first option added becomes the value while none is set.
    if (!m_value.isValid())
        setValue(optionValue);
    adjustViewSize();
}

void OptionsSettingCard::setValue(const QVariant &value)
{
    // A repeated value only refreshes the label and emits nothing.
    if (value == m_value) {
        refreshChoiceLabel();
        return;
    }
    m_value = value;
    if (m_buttonGroup) {
        // An exclusive group refuses to uncheck its checked button, which a value without a
        // matching option must do.
        m_buttonGroup->setExclusive(false);
        for (QAbstractButton *button : m_buttonGroup->buttons())
            button->setChecked(button->property(kOptionValue) == value);
        m_buttonGroup->setExclusive(true);
    }
    refreshChoiceLabel();
    emit valueChanged(value);
}

void OptionsSettingCard::refreshChoiceLabel()
{
    if (!m_choiceLabel || !m_buttonGroup)
        return;
    QString text;
    // The first button with a matching value names the choice; with none the label is emptied.
    for (QAbstractButton *button : m_buttonGroup->buttons()) {
        if (button->property(kOptionValue) == m_value) {
            text = button->text();
            break;
        }
    }
    m_choiceLabel->setText(text);
    m_choiceLabel->adjustSize();
}

} // namespace FluentQt

#include "moc_optionssettingcard.cpp"
