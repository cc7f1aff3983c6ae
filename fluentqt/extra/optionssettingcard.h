/*
 * Declares a card that offers a single choice among radio-button options and reports it through
 * the value property and valueChanged.
 */
#pragma once

#include "fluentqt/extra/expandsettingcard.h"

#include <QVariant>

class QButtonGroup;
class QLabel;

namespace FluentQt {

// An expandable card offering one choice among radio-button options; the header shows the choice.
class OptionsSettingCard : public ExpandSettingCard
{
    Q_OBJECT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)

public:
    OptionsSettingCard(FluentIcon icon, const QString &title, const QString &content = QString(),
                       const QStringList &texts = {}, QWidget *parent = nullptr);

    QVariant value() const { return m_value; }
    QLabel *choiceLabel() const { return m_choiceLabel; }
    QButtonGroup *buttonGroup() const { return m_buttonGroup; }

signals:
    void valueChanged(const QVariant &value);

public slots:
    // An invalid value makes the text the option's value.
    void addOption(const QString &text, const QVariant &value = QVariant());
    void setValue(const QVariant &value);

private:
    // Shows the text of the button whose value equals m_value.
    void refreshChoiceLabel();

    // Invalid until the first option is added or a value is set.
    QVariant m_value;
    QLabel *m_choiceLabel = nullptr;
    QButtonGroup *m_buttonGroup = nullptr;
};

} // namespace FluentQt
