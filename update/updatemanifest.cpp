/*
 * Parses and checks the update feed JSON and picks the package for a platform. parseUpdateManifest
 * checks the size, JSON form, product, channel, version, date and notes address, then passes each
 * asset to parseUpdateAsset and rejects duplicate platforms. findUpdateAsset and
 * selectPlatformPackage then search the parsed assets. The output objects are written only once
 * every check has passed, and each failure sets one Chinese error message through setError.
 * parseVersion and compareVersions accept only major.minor.patch text whose components fit an int.
 */
#include "update/updatemanifest.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSysInfo>

#include <limits>

namespace {

// The limits are 64 KiB of manifest JSON and 16 assets.
constexpr qsizetype maxManifestBytes = 65536;
constexpr qsizetype maxAssets = 16;
// 2^32 bytes, so a package over 4 GiB is rejected.
constexpr qint64 maxPackageBytes = Q_INT64_C(4294967296);

// Lets every error pointer be null.
void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

// Each pattern is compiled once. No leading zeros are allowed, so "1.02.3" fails while "0.10.0"
// passes.
const QRegularExpression &versionPattern()
{
    static const QRegularExpression re(QStringLiteral("^(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)$"));
    return re;
}

const QRegularExpression &osPattern()
{
    static const QRegularExpression re(QStringLiteral("^(windows|macos|linux)$"));
    return re;
}

const QRegularExpression &architecturePattern()
{
    static const QRegularExpression re(QStringLiteral("^(x64|arm64)$"));
    return re;
}

const QRegularExpression &packageTypePattern()
{
    static const QRegularExpression re(QStringLiteral("^(zip|dmg|deb|tar\\.gz)$"));
    return re;
}

const QRegularExpression &sha256Pattern()
{
    // Only lower-case digits match, which is why the hash is lower-cased before this check.
    static const QRegularExpression re(QStringLiteral("^[0-9a-f]{64}$"));
    return re;
}

QString lowerTrimmed(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString().trimmed().toLower();
}

} // namespace

// Unknown names come back trimmed and lower-cased, so architecturePattern rejects them later.
QString normalizeArchitecture(const QString &name)
{
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("x86_64") || n == QLatin1String("amd64") || n == QLatin1String("x64"))
        return QStringLiteral("x64");
    if (n == QLatin1String("arm64") || n == QLatin1String("aarch64"))
        return QStringLiteral("arm64");
    return n;
}

// ok is cleared first, so every early return reports failure.
QVersionNumber parseVersion(const QString &text, bool *ok)
{
    if (ok)
        *ok = false;
    const QRegularExpressionMatch match = versionPattern().match(text.trimmed());
    if (!match.hasMatch())
        return {};
    QList<int> segments;
    for (int i = 1; i <= 3; ++i) {
        // A component too large for the version type would wrap; such a text is not a version.
        bool fits = false;
        // "2147483648" parses but exceeds the int maximum, so the text is rejected.
        const qulonglong value = match.capturedView(i).toULongLong(&fits);
        if (!fits || value > qulonglong(std::numeric_limits<int>::max()))
            return {};
        segments.append(int(value));
    }
    if (ok)
        *ok = true;
    return QVersionNumber(segments);
}

// Both sides must parse. Otherwise the result is 0, and ok, when given, tells that 0 apart from
// equal versions.
int compareVersions(const QString &a, const QString &b, bool *ok)
{
    bool okA = false;
    bool okB = false;
    const QVersionNumber va = parseVersion(a, &okA);
    const QVersionNumber vb = parseVersion(b, &okB);
    if (ok)
        *ok = okA && okB;
    if (!okA || !okB)
        return 0;
    return QVersionNumber::compare(va, vb);
}

// Every field is normalised first, then checked in order: the platform, the file name, then size
// and hash, then the URL.
bool parseUpdateAsset(const QJsonValue &value, const QString &version, UpdateAsset *asset, QString *error)
{
    if (!value.isObject() || !asset) {
        setError(error, QStringLiteral("更新清单包含无效安装包记录"));
        return false;
    }
    const QJsonObject object = value.toObject();
    UpdateAsset parsed;
    parsed.os = lowerTrimmed(object, "os");
    parsed.architecture = normalizeArchitecture(object.value(QLatin1String("architecture")).toString());
    parsed.packageType = lowerTrimmed(object, "package_type");
    parsed.fileName = object.value(QLatin1String("filename")).toString().trimmed();
    // A missing or non-integer size becomes -1, which fails the size check below.
    parsed.size = object.value(QLatin1String("size")).toInteger(-1);
    parsed.sha256 = object.value(QLatin1String("sha256")).toString().trimmed().toLatin1().toLower();
    parsed.url = QUrl(object.value(QLatin1String("url")).toString(), QUrl::TolerantMode);

    if (!osPattern().match(parsed.os).hasMatch() || !architecturePattern().match(parsed.architecture).hasMatch()
        || !packageTypePattern().match(parsed.packageType).hasMatch()) {
        setError(error, QStringLiteral("更新清单包含不支持的平台或安装包格式"));
        return false;
    }
    // For example, version 1.2.3 with linux, x64 and tar.gz must be named
    // "<prefix>-1.2.3-linux-x64.tar.gz", where the prefix is the fixed product string.
    const QString expectedName = QStringLiteral("VelmorixStudio-%1-%2-%3.%4")
                                     .arg(version, parsed.os, parsed.architecture, parsed.packageType);
    // The name must equal its own file-name part, so a path separator fails.
    if (parsed.fileName != expectedName || QFileInfo(parsed.fileName).fileName() != parsed.fileName) {
        setError(error, QStringLiteral("更新清单安装包文件名无效"));
        return false;
    }
    if (parsed.size < 1 || parsed.size > maxPackageBytes
        || !sha256Pattern().match(QString::fromLatin1(parsed.sha256)).hasMatch()) {
        setError(error, QStringLiteral("更新清单安装包大小或 SHA-256 无效"));
        return false;
    }
    // The last decoded path segment must equal the file name, so the URL cannot point at a
    // different file.
    const QString path = parsed.url.path(QUrl::FullyDecoded);
    if (!parsed.url.isValid() || parsed.url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
        || parsed.url.host(QUrl::FullyDecoded).isEmpty()
        || path.mid(path.lastIndexOf(QLatin1Char('/')) + 1) != parsed.fileName) {
        setError(error, QStringLiteral("更新清单安装包下载地址无效"));
        return false;
    }
    *asset = parsed;
    return true;
}

// The output and error are written only on full success, and the error is cleared then.
bool parseUpdateManifest(const QByteArray &json, UpdateManifest *manifest, QString *error)
{
    if (!manifest) {
        setError(error, QStringLiteral("更新清单输出参数无效"));
        return false;
    }
    if (json.isEmpty() || json.size() > maxManifestBytes) {
        setError(error, QStringLiteral("更新清单为空或超过大小限制"));
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        setError(error, QStringLiteral("更新清单不是有效 JSON"));
        return false;
    }
    const QJsonObject root = document.object();
    // A missing schema_version reads as 0 and fails.
    if (root.value(QLatin1String("schema_version")).toInt(0) != 1
        || root.value(QLatin1String("product")).toString() != QLatin1String("VelmorixStudio")
        || root.value(QLatin1String("channel")).toString() != QLatin1String("stable")) {
        setError(error, QStringLiteral("更新清单产品、通道或格式不匹配"));
        return false;
    }
    const QString version = root.value(QLatin1String("version")).toString().trimmed();
    bool versionOk = false;
    // Only validity matters here. The trimmed text itself is stored as the version.
    parseVersion(version, &versionOk);
    if (!versionOk) {
        setError(error, QStringLiteral("更新清单版本号无效"));
        return false;
    }
    const QDateTime publishedAt =
        QDateTime::fromString(root.value(QLatin1String("published_at")).toString(), Qt::ISODate);
    const QUrl notesUrl(root.value(QLatin1String("release_notes_url")).toString());
    if (!publishedAt.isValid() || !notesUrl.isValid()
        || notesUrl.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
        setError(error, QStringLiteral("更新清单发布时间或发布说明地址无效"));
        return false;
    }
    const QJsonArray list = root.value(QLatin1String("assets")).toArray();
    // Between 1 and 16 assets are accepted.
    if (list.isEmpty() || list.size() > maxAssets) {
        setError(error, QStringLiteral("更新清单安装包列表为空或数量异常"));
        return false;
    }
    QList<UpdateAsset> assets;
    for (const QJsonValue &value : list) {
        UpdateAsset asset;
        // The first bad asset aborts the parse and leaves its own message in error.
        if (!parseUpdateAsset(value, version, &asset, error))
            return false;
        // Two assets may not share the same os, architecture and package type. With at most 16
        // assets, a pairwise scan is enough.
        for (const UpdateAsset &earlier : std::as_const(assets)) {
            if (earlier.os == asset.os && earlier.architecture == asset.architecture
                && earlier.packageType == asset.packageType) {
                setError(error, QStringLiteral("更新清单包含重复的平台安装包"));
                return false;
            }
        }
        assets.append(asset);
    }
    manifest->version = version;
    // The time is stored in UTC whatever offset the ISO text carried.
    manifest->publishedAt = publishedAt.toUTC();
    manifest->releaseNotesUrl = notesUrl;
    manifest->assets = assets;
    if (error)
        error->clear();
    return true;
}

// The package types form the outer loop, so the order of preference beats the order of the assets.
// For example, {"dmg","zip"} returns a dmg even when the zip comes first.
bool findUpdateAsset(const UpdateManifest &manifest, const QString &os, const QString &architecture,
                     const QStringList &packageTypes, UpdateAsset *asset, QString *error)
{
    if (!asset) {
        setError(error, QStringLiteral("安装包输出参数无效"));
        return false;
    }
    // Normalised the same way as the parsed fields, so they compare directly.
    const QString wantedOs = os.trimmed().toLower();
    const QString wantedArchitecture = normalizeArchitecture(architecture);
    for (const QString &type : packageTypes) {
        const QString wantedType = type.trimmed().toLower();
        for (const UpdateAsset &candidate : manifest.assets) {
            if (candidate.os == wantedOs && candidate.architecture == wantedArchitecture
                && candidate.packageType == wantedType) {
                *asset = candidate;
                if (error)
                    error->clear();
                return true;
            }
        }
    }
    setError(error, QStringLiteral("稳定版暂未提供当前平台的安装包"));
    return false;
}

bool selectPlatformPackage(const UpdateManifest &manifest, UpdateAsset *asset, QString *error)
{
    // Qt reports names such as "x86_64", which normalizeArchitecture maps to the manifest's "x64".
    return findUpdateAsset(manifest, QStringLiteral("linux"), QSysInfo::currentCpuArchitecture(),
                           {QStringLiteral("zip")}, asset, error);
}
