#pragma once

#include "fluentqt/extra/settingcard.h"

namespace FluentQt {

class PushButton;

// A setting card with a push button at its right end.
class PushSettingCard : public SettingCard
{
    Q_OBJECT

public:
    PushSettingCard(const QString &text, FluentIcon icon, const QString &title, const QString &content = QString(),
                    QWidget *parent = nullptr);

    PushButton *button() const { return m_button; }

signals:
    void clicked();

protected:
    // Subclasses hand over the button of their own look.
    PushSettingCard(PushButton *button, FluentIcon icon, const QString &title, const QString &content,
                    QWidget *parent);

private:
    PushButton *m_button = nullptr;
};

} // namespace FluentQt
