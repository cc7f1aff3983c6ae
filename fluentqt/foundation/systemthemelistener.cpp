/*
 * Tracks whether the operating system is in light or dark mode and reports each change once.
 * Detection asks Qt's style hints for the colour scheme when built with Qt 6.5 or later;
 * otherwise, or when the scheme is unknown, it judges the lightness of the palette's window
 * colour. start() connects the hints' change signal and a 2000 ms coarse timer, and both lead to
 * refresh(). stop() removes both again.
 */
#include "fluentqt/foundation/systemthemelistener.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QPalette>
#include <QStyleHints>
#include <QTimerEvent>

#include <optional>

namespace FluentQt {

namespace {

// One palette for the whole process, empty until rememberPlatformPalette fills it; it is returned
// by reference so that call can store into it.
std::optional<QPalette> &savedPlatformPalette()
{
    static std::optional<QPalette> palette;
    return palette;
}

QPalette platformPalette()
{
    // Uses the saved copy once one exists and otherwise falls back to the live application
    // palette.
    if (savedPlatformPalette().has_value())
        return *savedPlatformPalette();
    return QGuiApplication::palette();
}

} // namespace

SystemThemeListener::SystemThemeListener(QObject *parent)
    : QObject(parent)
    , m_systemTheme(detectSystemTheme())
{
}

SystemThemeListener::~SystemThemeListener() = default;

void SystemThemeListener::rememberPlatformPalette()
{
    if (!savedPlatformPalette().has_value() && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        savedPlatformPalette() = QGuiApplication::palette();
}

Theme SystemThemeListener::detectSystemTheme()
{
    // Without a GUI application there are no style hints or palette to read, so the result is
    // Light.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return Theme::Light;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (QStyleHints *hints = QGuiApplication::styleHints()) {
        switch (hints->colorScheme()) {
        case Qt::ColorScheme::Dark:
            return Theme::Dark;
        case Qt::ColorScheme::Light:
            return Theme::Light;
        // An unknown scheme falls through to the palette test below.
        default:
            break;
        }
    }
#endif
    // Lightness runs from 0 to 255. A window colour of (32, 32, 32) has lightness 32 and gives
    // Dark, while (249, 249, 249) gives Light.
    return platformPalette().color(QPalette::Window).lightness() < 128 ? Theme::Dark : Theme::Light;
}

void SystemThemeListener::start()
{
    if (m_running)
        return;
    // A change that happened while the listener was stopped is reported before watching resumes.
    const Theme detected = detectSystemTheme();
    if (detected != m_systemTheme) {
        m_systemTheme = detected;
        emit systemThemeChanged(m_systemTheme);
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (QStyleHints *hints = QGuiApplication::styleHints())
            connect(hints, &QStyleHints::colorSchemeChanged, this, &SystemThemeListener::refresh, Qt::UniqueConnection);
    }
#endif
    // Without an event loop (no application yet) there is nothing to poll with.
    if (m_timerId == 0 && QAbstractEventDispatcher::instance(thread()))
        m_timerId = startTimer(2000, Qt::CoarseTimer);
    m_running = true;
    emit runningChanged(true);
}

void SystemThemeListener::stop()
{
    if (!m_running)
        return;
    // Drops every connection from the style hints to this object, not only the one to refresh.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (QStyleHints *hints = QGuiApplication::styleHints())
            disconnect(hints, nullptr, this, nullptr);
    }
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = 0;
    m_running = false;
    emit runningChanged(false);
}

void SystemThemeListener::refresh()
{
    const Theme detected = detectSystemTheme();
    // Equal results emit nothing, so a switch seen by both the poll and the change signal leads to
    // one systemThemeChanged.
    if (detected == m_systemTheme)
        return;
    m_systemTheme = detected;
    emit systemThemeChanged(m_systemTheme);
}

void SystemThemeListener::timerEvent(QTimerEvent *event)
{
    // Timers not started by start() go to the base handler.
    if (m_timerId != 0 && event->timerId() == m_timerId) {
        refresh();
        return;
    }
    QObject::timerEvent(event);
}

} // namespace FluentQt

#include "moc_systemthemelistener.cpp"
