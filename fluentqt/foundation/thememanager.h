#pragma once

#include "fluentqt/foundation/theme.h"

#include <QColor>
#include <QObject>

class QApplication;
class QWidget;

namespace FluentQt {

class SystemThemeListener;

// The one process-wide holder of the library's theme mode and accent colour.
class ThemeManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(FluentQt::Theme theme READ theme WRITE setTheme NOTIFY themeChanged)
    Q_PROPERTY(FluentQt::Theme effectiveTheme READ effectiveTheme NOTIFY effectiveThemeChanged)
    Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY accentColorChanged)

public:
    static ThemeManager *instance();

    Theme theme() const { return m_theme; }
    Theme effectiveTheme() const;
    QColor accentColor() const { return m_accentColor; }
    SystemThemeListener *listener() const { return m_listener; }

public slots:
    void setTheme(FluentQt::Theme theme);
    void setAccentColor(QColor color);
    void applyTo(QApplication *application);
    void applyTo(QWidget *widget);

signals:
    void themeChanged(FluentQt::Theme theme);
    void effectiveThemeChanged(FluentQt::Theme theme);
    void themeChangedFinished();
    void accentColorChanged(QColor color);

private slots:
    void onSystemThemeChanged();

private:
    ThemeManager();
    Theme resolve(Theme mode) const;
    void reapply();

    Theme m_theme = Theme::Light;
    QColor m_accentColor;
    SystemThemeListener *m_listener = nullptr;
};

// Auto stands for the manager's effective theme; Light and Dark stay as they are.
Theme resolvedTheme(Theme theme);

} // namespace FluentQt
