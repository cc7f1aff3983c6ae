/*
 * Declares the library's settings object and two helpers that turn setting values into text.
 * FluentConfig keeps each setting in a private field and exposes it as a Qt property with an
 * inline getter, a setter slot and a change signal, so other objects can react to one setting at a
 * time. The static instance() gives the object that the rest of the library reads. The style sheet
 * code, for example, takes the requested font families from it whenever it fills in a template.
 */
#pragma once

#include "fluentqt/foundation/theme.h"

#include <QColor>
#include <QObject>
#include <QStringList>

namespace FluentQt {

// True on Windows 10.0.22000 and later; false on every other system.
bool isWindows11OrLater();

// The configuration file's word for a mode: "Light", "Dark" or "Auto".
QString themeModeName(Theme theme);

// One of "Auto", "1", "1.25", "1.5", "1.75", "2".
QString normalizeDpiScale(const QString &text);

// The widget library's settings, read from a JSON file that the library never writes.
class FluentConfig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY fileNameChanged)
    Q_PROPERTY(FluentQt::Theme themeMode READ themeMode WRITE setThemeMode NOTIFY themeModeChanged)
    Q_PROPERTY(QColor themeColor READ themeColor WRITE setThemeColor NOTIFY themeColorChanged)
    Q_PROPERTY(QStringList fontFamilies READ fontFamilies WRITE setFontFamilies NOTIFY fontFamiliesChanged)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY localeNameChanged)
    Q_PROPERTY(QString dpiScale READ dpiScale WRITE setDpiScale NOTIFY dpiScaleChanged)
    Q_PROPERTY(QString downloadFolder READ downloadFolder WRITE setDownloadFolder NOTIFY downloadFolderChanged)
    Q_PROPERTY(bool micaEnabled READ micaEnabled WRITE setMicaEnabled NOTIFY micaEnabledChanged)
    Q_PROPERTY(int acrylicBlurRadius READ acrylicBlurRadius WRITE setAcrylicBlurRadius NOTIFY acrylicBlurRadiusChanged)
    Q_PROPERTY(bool autoUpdateEnabled READ autoUpdateEnabled WRITE setAutoUpdateEnabled NOTIFY autoUpdateEnabledChanged)

public:
    explicit FluentConfig(QObject *parent = nullptr);

    // The shared object. applyThemeVariables in the style sheet code calls
    // instance()->fontFamilies() each time it fills in a template.
    static FluentConfig *instance();

    bool load(const QString &fileName = QString());

    QString fileName() const { return m_fileName; }
    Theme themeMode() const { return m_themeMode; }
    QColor themeColor() const { return m_themeColor; }
    // Returns the families as they were requested, so they may name fonts that are not installed.
    // The style sheet code passes this list through resolveFontFamilies, and it also joins the
    // list into its cache key, so a change to it makes every filled-in sheet be built again.
    QStringList fontFamilies() const { return m_fontFamilies; }
    QString localeName() const { return m_localeName; }
    QString dpiScale() const { return m_dpiScale; }
    QString downloadFolder() const { return m_downloadFolder; }
    bool micaEnabled() const { return m_micaEnabled; }
    int acrylicBlurRadius() const { return m_acrylicBlurRadius; }
    bool autoUpdateEnabled() const { return m_autoUpdateEnabled; }

public slots:
    void setFileName(QString fileName);
    void setThemeMode(FluentQt::Theme theme);
    void setThemeColor(QColor color);
    void setFontFamilies(QStringList families);
    void setLocaleName(QString localeName);
    void setDpiScale(QString dpiScale);
    void setDownloadFolder(QString downloadFolder);
    void setMicaEnabled(bool enabled);
    void setAcrylicBlurRadius(int radius);
    void setAutoUpdateEnabled(bool enabled);
    void reset();

signals:
    void fileNameChanged(QString fileName);
    void themeModeChanged(FluentQt::Theme theme);
    void themeColorChanged(QColor color);
    void fontFamiliesChanged(QStringList families);
    void localeNameChanged(QString localeName);
    void dpiScaleChanged(QString dpiScale);
    void downloadFolderChanged(QString downloadFolder);
    void micaEnabledChanged(bool enabled);
    void acrylicBlurRadiusChanged(int radius);
    void autoUpdateEnabledChanged(bool enabled);
    void configLoaded();
    void configSaved();

private:
    QString m_fileName;
    // Theme::Light until a setter or a load replaces it.
    Theme m_themeMode = Theme::Light;
    // A default-constructed QColor is invalid until a colour is set.
    QColor m_themeColor;
    QStringList m_fontFamilies;
    QString m_localeName;
    // Held as text rather than as a number. normalizeDpiScale above lists the forms that the
    // function yields.
    QString m_dpiScale;
    QString m_downloadFolder;
    bool m_micaEnabled = false;
    // The blur radius starts at 15 until it is set.
    int m_acrylicBlurRadius = 15;
    bool m_autoUpdateEnabled = false;
};

} // namespace FluentQt
