/*
 * Holds the application's chosen theme and accent and pushes them into Qt. It sets a palette built
 * from fixed light and dark colours, applies the configured font families and rebuilds the
 * registered style sheets. Auto is resolved through an owned SystemThemeListener, whose changes
 * are acted on only while the chosen theme is Auto. setTheme and setAccentColor both go through
 * reapply, which restyles the QApplication when one exists and otherwise asks for a lazy
 * style-sheet pass.
 */
#include "fluentqt/foundation/thememanager.h"

#include "fluentqt/foundation/fluentconfig.h"
#include "fluentqt/foundation/fontfamilies.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/systemthemelistener.h"

#include <QApplication>
#include <QPalette>

namespace FluentQt {

ThemeManager *ThemeManager::instance()
{
    // The manager is built on first use, and its constructor starts the listener. If no GUI
    // application exists yet, the first detection gives Light.
    static ThemeManager manager;
    return &manager;
}

ThemeManager::ThemeManager()
    : m_accentColor(QStringLiteral("#009faa"))
{
    // Parented to the manager, so Qt deletes the listener along with it.
    m_listener = new SystemThemeListener(this);
    connect(m_listener, &SystemThemeListener::systemThemeChanged, this, &ThemeManager::onSystemThemeChanged);
    m_listener->start();
}

Theme ThemeManager::resolve(Theme mode) const
{
    if (mode == Theme::Light || mode == Theme::Dark)
        return mode;
    // Auto takes the listener's last stored theme, which comes from detectSystemTheme and so is
    // Light or Dark.
    return m_listener->systemTheme();
}

Theme ThemeManager::effectiveTheme() const
{
    return resolve(m_theme);
}

void ThemeManager::applyTo(QApplication *application)
{
    if (!application)
        return;
    const Theme theme = effectiveTheme();
    const bool dark = theme == Theme::Dark;

    struct RoleColors
    {
        QPalette::ColorRole role;
        QColor dark;
        QColor light;
    };
    // Each role gets its dark or light colour. Highlight is the accent in both themes, so an
    // accent change must rebuild the palette.
    const RoleColors roles[] = {
        {QPalette::Window, QColor(32, 32, 32), QColor(249, 249, 249)},
        {QPalette::WindowText, QColor(243, 243, 243), QColor(32, 32, 32)},
        {QPalette::Base, QColor(28, 28, 28), QColor(255, 255, 255)},
        {QPalette::AlternateBase, QColor(42, 42, 42), QColor(243, 243, 243)},
        {QPalette::Text, QColor(243, 243, 243), QColor(32, 32, 32)},
        {QPalette::Button, QColor(45, 45, 45), QColor(251, 251, 251)},
        {QPalette::ButtonText, QColor(243, 243, 243), QColor(32, 32, 32)},
        {QPalette::Highlight, m_accentColor, m_accentColor},
        {QPalette::HighlightedText, QColor(255, 255, 255), QColor(255, 255, 255)},
    };

    // The platform's palette is kept before it is replaced for the first time, so that
    // the system-theme detection never reads our own colours back.
    SystemThemeListener::rememberPlatformPalette();

    QPalette palette;
    for (const RoleColors &entry : roles) {
        QColor color = dark ? entry.dark : entry.light;
        // Alpha is forced to 255, so an accent with transparency still gives an opaque highlight.
        color.setAlpha(255);
        // QPalette::All writes the same brush into the active, inactive and disabled groups.
        palette.setBrush(QPalette::All, entry.role, QBrush(color, Qt::SolidPattern));
    }
    QApplication::setPalette(palette);

    const QStringList families = resolveFontFamilies(FluentConfig::instance()->fontFamilies());
    // Fonts change only when the configured families resolve to at least one name; the size and
    // other attributes of the current font stay.
    if (!families.isEmpty()) {
        QFont font = QApplication::font();
        font.setFamilies(families);
        QApplication::setFont(font);
    }

    // Passes lazy as false, so hidden widgets are not deferred.
    updateAllStyleSheets(theme, false);
}

void ThemeManager::applyTo(QWidget *widget)
{
    // Only registers the widget for the Global template; the palette and font are left untouched.
    if (widget)
        setStyleSource(widget, StyleSourceId::Global);
}

void ThemeManager::reapply()
{
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        applyTo(application);
    else
        updateAllStyleSheets(effectiveTheme(), true);
}

void ThemeManager::setTheme(Theme theme)
{
    // Setting the current theme again still reapplies and emits themeChangedFinished, but not
    // themeChanged.
    if (theme == m_theme) {
        reapply();
        emit themeChangedFinished();
        return;
    }
    // The effective theme is taken before the change so that effectiveThemeChanged fires only on a
    // real switch. For example, going from Auto to Dark while the system is dark emits
    // themeChanged but not effectiveThemeChanged.
    const Theme oldEffective = resolve(m_theme);
    m_theme = theme;
    reapply();
    emit themeChanged(theme);
    if (resolve(m_theme) != oldEffective)
        emit effectiveThemeChanged(effectiveTheme());
    emit themeChangedFinished();
}

void ThemeManager::setAccentColor(QColor color)
{
    // Invalid or equal colours are ignored, and no signal is sent.
    if (!color.isValid() || color == m_accentColor)
        return;
    m_accentColor = color;
    reapply();
    emit accentColorChanged(color);
}

Theme resolvedTheme(Theme theme)
{
    // Auto becomes the manager's effective theme, which itself follows the system while the
    // manager's theme is Auto.
    return theme == Theme::Auto ? ThemeManager::instance()->effectiveTheme() : theme;
}

void ThemeManager::onSystemThemeChanged()
{
    // An explicit Light or Dark theme is not affected by system changes. The listener emits only
    // on a real change, so effectiveThemeChanged is sent without a comparison.
    if (m_theme != Theme::Auto)
        return;
    reapply();
    emit effectiveThemeChanged(effectiveTheme());
    emit themeChangedFinished();
}

} // namespace FluentQt

#include "moc_thememanager.cpp"
