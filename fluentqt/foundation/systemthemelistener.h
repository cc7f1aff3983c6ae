#pragma once

#include "fluentqt/foundation/theme.h"

#include <QObject>

namespace FluentQt {

// Follows the operating system's colour scheme: the style hints' change signal where Qt has
// one, and a 2 s poll on top of it.
class SystemThemeListener : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    Q_PROPERTY(FluentQt::Theme systemTheme READ systemTheme NOTIFY systemThemeChanged)

public:
    explicit SystemThemeListener(QObject *parent = nullptr);
    ~SystemThemeListener() override;

    bool isRunning() const { return m_running; }
    Theme systemTheme() const { return m_systemTheme; }

    // The system's scheme as Qt reports it now; Light or Dark, never Auto.
    static Theme detectSystemTheme();

    // The theme manager replaces the application palette; the palette step of the
    // detection must keep judging the platform's own palette, so it is kept from before
    // the first replacement.
    static void rememberPlatformPalette();

public slots:
    void start();
    void stop();
    void refresh();

signals:
    void runningChanged(bool running);
    void systemThemeChanged(FluentQt::Theme theme);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    bool m_running = false;
    Theme m_systemTheme = Theme::Light;
    int m_timerId = 0;
};

} // namespace FluentQt
