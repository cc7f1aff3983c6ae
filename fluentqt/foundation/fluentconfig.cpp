/*
 * A settings singleton for the whole application. Each setter cleans its input, ignores changes
 * that change nothing and emits a signal; theme mode and colour are also passed to ThemeManager.
 * load reads a JSON file in which, key by key, the FluentQtWidgets group wins over other groups.
 * It feeds each value it finds through the matching setter, so file values get the same cleaning
 * as calls from code. reset applies fixed defaults through the same setters.
 */
#include "fluentqt/foundation/fluentconfig.h"

#include "fluentqt/foundation/thememanager.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QOperatingSystemVersion>
#include <QStandardPaths>

#include <cmath>

namespace FluentQt {

namespace {

// A relative path, used at construction and whenever an empty folder is set.
const QString kDefaultDownloadFolder = QStringLiteral("app/download");

QStringList configDefaultFontFamilies()
{
    // The default font list, also applied again by reset.
    return {QStringLiteral("Segoe UI"), QStringLiteral("Microsoft YaHei UI"), QStringLiteral("PingFang SC")};
}

QString defaultFileName()
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QString name = QStringLiteral("fluentqtwidgets.json");
    // Without a writable config location the file goes in the current directory.
    if (location.isEmpty())
        return QDir::current().filePath(name);
    return QDir(location).filePath(name);
}

// A key of the primary group wins over the same value in its fallback group.
QJsonValue lookup(const QJsonObject &primary, const QString &key, const QJsonObject *fallback = nullptr,
                  const QString &fallbackKey = QString())
{
    // When neither group has the key the result is Undefined, which callers use to leave a setting
    // untouched.
    if (primary.contains(key))
        return primary.value(key);
    if (fallback && fallback->contains(fallbackKey))
        return fallback->value(fallbackKey);
    return QJsonValue(QJsonValue::Undefined);
}

QJsonObject group(const QJsonObject &root, const QString &name)
{
    const QJsonValue value = root.value(name);
    // A missing group or one that isn't an object reads as empty, so lookups fall through to the
    // fallback.
    return value.isObject() ? value.toObject() : QJsonObject();
}

QString jsonText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        // Numbers become text with up to 15 significant digits, so 1.25 gives "1.25" and 2 gives
        // "2". Other types give empty text, which normalizeDpiScale turns into Auto.
        return QString::number(value.toDouble(), 'g', 15);
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

} // namespace

bool isWindows11OrLater()
{
    const QOperatingSystemVersion current = QOperatingSystemVersion::current();
    // False on every platform other than Windows.
    return current.type() == QOperatingSystemVersion::Windows && current >= QOperatingSystemVersion::Windows11;
}

QString themeModeName(Theme theme)
{
    switch (theme) {
    case Theme::Dark:
        return QStringLiteral("Dark");
    case Theme::Auto:
        return QStringLiteral("Auto");
    case Theme::Light:
        break;
    }
    // Returning Light after the switch also covers values outside the enum.
    return QStringLiteral("Light");
}

// Accepts Auto, plain factors and percentages, and returns one of five fixed texts or Auto. For
// example, "150%" becomes 1.5 and then "1.5", and " 1.250 " becomes "1.25". Values such as 1.3,
// 300% or "abc" give "Auto".
QString normalizeDpiScale(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QString autoText = QStringLiteral("Auto");
    if (trimmed.isEmpty() || trimmed.compare(autoText, Qt::CaseInsensitive) == 0)
        return autoText;
    bool ok = false;
    double number = 0.0;
    if (trimmed.endsWith(QLatin1Char('%'))) {
        number = trimmed.chopped(1).trimmed().toDouble(&ok) / 100.0;
    } else {
        number = trimmed.toDouble(&ok);
    }
    if (!ok || !std::isfinite(number))
        return autoText;
    static const struct
    {
        double value;
        const char *text;
    } scales[] = {{1.0, "1"}, {1.25, "1.25"}, {1.5, "1.5"}, {1.75, "1.75"}, {2.0, "2"}};
    for (const auto &scale : scales) {
        // The 0.001 tolerance absorbs rounding, such as from dividing a percentage by 100.
        if (std::abs(number - scale.value) < 0.001)
            return QString::fromLatin1(scale.text);
    }
    return autoText;
}

FluentConfig::FluentConfig(QObject *parent)
    : QObject(parent)
    , m_fileName(defaultFileName())
    , m_themeColor(QStringLiteral("#009faa"))
    , m_fontFamilies(configDefaultFontFamilies())
    , m_localeName(QStringLiteral("Auto"))
    , m_dpiScale(QStringLiteral("Auto"))
    , m_downloadFolder(kDefaultDownloadFolder)
    , m_micaEnabled(isWindows11OrLater())
{
}

FluentConfig *FluentConfig::instance()
{
    // A function-local static, built on the first call and shared by every caller.
    static FluentConfig config;
    return &config;
}

void FluentConfig::setFileName(QString fileName)
{
    // Empty names are ignored, so a file name always stays set.
    if (fileName.isEmpty() || fileName == m_fileName)
        return;
    m_fileName = fileName;
    emit fileNameChanged(m_fileName);
}

void FluentConfig::setThemeMode(Theme theme)
{
    if (theme == m_themeMode)
        return;
    m_themeMode = theme;
    // ThemeManager is told before themeModeChanged is emitted.
    ThemeManager::instance()->setTheme(theme);
    emit themeModeChanged(theme);
}

void FluentConfig::setThemeColor(QColor color)
{
    // Invalid colours are rejected, which also covers text that failed to parse in load.
    if (!color.isValid() || color == m_themeColor)
        return;
    m_themeColor = color;
    ThemeManager::instance()->setAccentColor(color);
    emit themeColorChanged(color);
}

void FluentConfig::setFontFamilies(QStringList families)
{
    // Entries are trimmed, and empty ones and duplicates are dropped, keeping the first
    // occurrence. For example, [" A", "A", ""] becomes ["A"]. A list left empty is ignored.
    QStringList cleaned;
    for (const QString &entry : families) {
        const QString family = entry.trimmed();
        if (!family.isEmpty() && !cleaned.contains(family))
            cleaned.append(family);
    }
    if (cleaned.isEmpty() || cleaned == m_fontFamilies)
        return;
    m_fontFamilies = cleaned;
    emit fontFamiliesChanged(m_fontFamilies);
}

void FluentConfig::setLocaleName(QString localeName)
{
    QString name = localeName.trimmed();
    // Empty or blank names mean Auto.
    if (name.isEmpty())
        name = QStringLiteral("Auto");
    if (name == m_localeName)
        return;
    m_localeName = name;
    emit localeNameChanged(m_localeName);
}

void FluentConfig::setDpiScale(QString dpiScale)
{
    const QString scale = normalizeDpiScale(dpiScale);
    if (scale == m_dpiScale)
        return;
    m_dpiScale = scale;
    emit dpiScaleChanged(m_dpiScale);
}

void FluentConfig::setDownloadFolder(QString downloadFolder)
{
    const QString trimmed = downloadFolder.trimmed();
    // cleanPath tidies the path, so "a//b/../c" becomes "a/c".
    const QString folder = trimmed.isEmpty() ? kDefaultDownloadFolder : QDir::cleanPath(trimmed);
    if (folder == m_downloadFolder)
        return;
    m_downloadFolder = folder;
    emit downloadFolderChanged(m_downloadFolder);
}

void FluentConfig::setMicaEnabled(bool enabled)
{
    // Mica can't be turned on before Windows 11; there a request for true stores false.
    const bool value = enabled && isWindows11OrLater();
    if (value == m_micaEnabled)
        return;
    m_micaEnabled = value;
    emit micaEnabledChanged(m_micaEnabled);
}

void FluentConfig::setAcrylicBlurRadius(int radius)
{
    // The radius is clamped to 0 to 40, so -5 becomes 0 and 99 becomes 40.
    const int value = qBound(0, radius, 40);
    if (value == m_acrylicBlurRadius)
        return;
    m_acrylicBlurRadius = value;
    emit acrylicBlurRadiusChanged(m_acrylicBlurRadius);
}

void FluentConfig::setAutoUpdateEnabled(bool enabled)
{
    if (enabled == m_autoUpdateEnabled)
        return;
    m_autoUpdateEnabled = enabled;
    emit autoUpdateEnabledChanged(m_autoUpdateEnabled);
}

bool FluentConfig::load(const QString &fileName)
{
    // An empty argument reuses the current file name.
    if (!fileName.isEmpty())
        setFileName(fileName);

    QFile file(m_fileName);
    // A missing or unreadable file, or JSON that isn't an object, returns false without touching
    // any setting and without emitting configLoaded.
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return false;

    const QJsonObject root = document.object();
    // FluentQtWidgets holds the primary keys. The other groups are only searched by lookup when a
    // key is missing there.
    const QJsonObject primary = group(root, QStringLiteral("FluentQtWidgets"));
    const QJsonObject fluent = group(root, QStringLiteral("FluentQt"));
    const QJsonObject mainWindow = group(root, QStringLiteral("MainWindow"));
    const QJsonObject folders = group(root, QStringLiteral("Folders"));
    const QJsonObject material = group(root, QStringLiteral("Material"));

    // A value that is not a string keeps the current mode and colour.
    const QJsonValue modeValue = lookup(primary, QStringLiteral("ThemeMode"), &fluent, QStringLiteral("ThemeMode"));
    const QString modeText = modeValue.isString() ? modeValue.toString() : themeModeName(m_themeMode);
    // Text other than Dark or Auto, compared without case, becomes Light.
    Theme mode = Theme::Light;
    if (modeText.compare(QStringLiteral("Dark"), Qt::CaseInsensitive) == 0)
        mode = Theme::Dark;
    else if (modeText.compare(QStringLiteral("Auto"), Qt::CaseInsensitive) == 0)
        mode = Theme::Auto;
    setThemeMode(mode);

    const QJsonValue colorValue = lookup(primary, QStringLiteral("ThemeColor"), &fluent, QStringLiteral("ThemeColor"));
    const QString colorText = colorValue.isString() ? colorValue.toString() : m_themeColor.name(QColor::HexRgb);
    // Text that can't be parsed gives an invalid colour, which setThemeColor ignores.
    setThemeColor(QColor::fromString(colorText));

    // LocaleName is read only from the primary group, with no fallback.
    const QJsonValue localeValue = primary.value(QStringLiteral("LocaleName"));
    setLocaleName(localeValue.isString() ? localeValue.toString() : m_localeName);

    const QJsonValue scaleValue = lookup(primary, QStringLiteral("DpiScale"), &mainWindow, QStringLiteral("DpiScale"));
    // Only a key that is present changes the scale. A value that isn't text or a number becomes
    // empty text and so Auto.
    if (!scaleValue.isUndefined())
        setDpiScale(jsonText(scaleValue));

    const QJsonValue folderValue = lookup(primary, QStringLiteral("DownloadFolder"), &folders, QStringLiteral("Download"));
    if (!folderValue.isUndefined())
        setDownloadFolder(folderValue.isString() ? folderValue.toString() : QString());

    const QJsonValue micaValue = lookup(primary, QStringLiteral("MicaEnabled"), &mainWindow, QStringLiteral("MicaEnabled"));
    if (!micaValue.isUndefined())
        setMicaEnabled(micaValue.isBool() && micaValue.toBool());

    const QJsonValue blurValue = lookup(primary, QStringLiteral("AcrylicBlurRadius"), &material, QStringLiteral("AcrylicBlurRadius"));
    if (!blurValue.isUndefined()) {
        int radius = m_acrylicBlurRadius;
        if (blurValue.isDouble()) {
            const double number = blurValue.toDouble();
            // Only whole, finite numbers count. For example, -3 gives 0 and 99 gives 40, while
            // 12.5 or the string "12" keep the current radius.
            if (std::isfinite(number) && number == std::floor(number))
                radius = number < 1 ? 0 : (number > 40 ? 40 : int(number));
        }
        setAcrylicBlurRadius(radius);
    }

    const QJsonValue updateValue = primary.value(QStringLiteral("AutoUpdateEnabled"));
    // Unlike the other keys, a missing or non-boolean AutoUpdateEnabled turns auto-update off
    // instead of leaving it as it is.
    setAutoUpdateEnabled(updateValue.isBool() && updateValue.toBool());

    const QJsonValue familiesValue = lookup(primary, QStringLiteral("FontFamilies"), &fluent, QStringLiteral("FontFamilies"));
    // Entries that aren't strings or are empty are skipped. If none remain, setFontFamilies gets
    // an empty list and ignores it.
    if (familiesValue.isArray() && !familiesValue.toArray().isEmpty()) {
        QStringList families;
        for (const QJsonValue &entry : familiesValue.toArray()) {
            if (entry.isString() && !entry.toString().isEmpty())
                families.append(entry.toString());
        }
        setFontFamilies(families);
    }

    // Emitted after every setter has run, even if the file held none of the keys.
    emit configLoaded();
    return true;
}

void FluentConfig::reset()
{
    setThemeMode(Theme::Light);
    setThemeColor(QColor(QStringLiteral("#009faa")));
    setFontFamilies(configDefaultFontFamilies());
    setLocaleName(QStringLiteral("Auto"));
    setDpiScale(QStringLiteral("Auto"));
    setDownloadFolder(kDefaultDownloadFolder);
    // Mica follows the platform again, so it turns back on only on Windows 11 or later.
    setMicaEnabled(isWindows11OrLater());
    setAcrylicBlurRadius(15);
    setAutoUpdateEnabled(false);
}

} // namespace FluentQt

#include "moc_fluentconfig.cpp"
