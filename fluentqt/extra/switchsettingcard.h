#pragma once

#include "fluentqt/extra/settingcard.h"

namespace FluentQt {

class SwitchButton;

// A setting card with an on/off switch at its right end.
class SwitchSettingCard : public SettingCard
{
    Q_OBJECT
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked)

public:
    SwitchSettingCard(FluentIcon icon, const QString &title, const QString &content = QString(),
                      QWidget *parent = nullptr);

    bool isChecked() const;
    SwitchButton *switchButton() const { return m_switchButton; }

signals:
    void checkedChanged(bool checked);

public slots:
    void setChecked(bool checked);

private:
    SwitchButton *m_switchButton = nullptr;
};

} // namespace FluentQt
