/*
 * Tests the update manifest code: parseUpdateManifest on whole JSON documents, parseUpdateAsset on
 * single package records, parseVersion and compareVersions on version text, and findUpdateAsset
 * and selectPlatformPackage on a parsed manifest. Documents start from a valid default built by
 * asset() and document() and are changed one key at a time with with(), so each rejected row
 * breaks a single rule. Failing cases also check the exact error text for that rule and that
 * output arguments keep their earlier values.
 */
#include "update/updatemanifest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QtTest>

// The update feed document: every field's rule, the version rules and the package choice.
class TestUpdateManifest : public QObject
{
    Q_OBJECT

private slots:
    void validDocument();
    void rejectedDocument_data();
    void rejectedDocument();
    void sizeLimit();
    void assetRules_data();
    void assetRules();
    void firstBadAssetWins();
    void versions_data();
    void versions();
    void compare_data();
    void compare();
    void packageSearch();
    void nullOutputs();
};

namespace {

// 64 lowercase hex digits, the length the parser accepts for sha256; the rows that cut, extend or
// corrupt it change one character.
const QString sha = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

// Builds a valid package record whose filename and url come from the same version, os, arch and
// type, so changing one argument keeps the record consistent. For example, the defaults give a
// name ending in -1.4.0-windows-x64.zip.
QJsonObject asset(const QString &os = QStringLiteral("windows"), const QString &arch = QStringLiteral("x64"),
                  const QString &type = QStringLiteral("zip"), const QString &version = QStringLiteral("1.4.0"))
{
    const QString name = QStringLiteral("VelmorixStudio-%1-%2-%3.%4").arg(version, os, arch, type);
    return {{"os", os},
            {"architecture", arch},
            {"package_type", type},
            {"filename", name},
            {"size", 1024},
            {"sha256", sha},
            {"url", QStringLiteral("https://dl.example.invalid/rel/%1").arg(name)}};
}

// A valid document holding the given assets. Its version 1.4.0 must match the version in each
// asset's filename for the assets to parse.
QJsonObject document(const QJsonArray &assets = {asset()})
{
    return {{"schema_version", 1},
            {"product", "VelmorixStudio"},
            {"channel", "stable"},
            {"version", "1.4.0"},
            {"published_at", "2024-01-01T08:00:00+08:00"},
            {"release_notes_url", "https://example.invalid/notes"},
            {"assets", assets}};
}

// Compact output keeps the byte count small and fixed, which sizeLimit relies on when padding to
// the limit.
QByteArray bytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// An undefined value deletes the key, so a missing field is tested with the same helper that
// replaces a field.
QJsonObject with(QJsonObject object, const QString &key, const QJsonValue &value)
{
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}

} // namespace

void TestUpdateManifest::validDocument()
{
    // Surrounding spaces and mixed case in os, and AMD64 as the architecture, must normalise to
    // windows and x64.
    QJsonObject spaced = asset(QStringLiteral(" Windows "), QStringLiteral("AMD64"));
    spaced["filename"] = QStringLiteral(" VelmorixStudio-1.4.0-windows-x64.zip ");
    spaced["url"] = QStringLiteral("https://dl.example.invalid/a/VelmorixStudio-1.4.0-windows-x64.zip?token=1");
    spaced["sha256"] = sha.toUpper();
    // 2^32 as a double is the largest size accepted, and it shows that sizes beyond 32 bits
    // survive into the qint64 field.
    spaced["size"] = 4294967296.0;
    QJsonObject doc = document({spaced, asset(QStringLiteral("windows"), QStringLiteral("x64"), QStringLiteral("dmg")),
                                asset(QStringLiteral("linux"), QStringLiteral("arm64"), QStringLiteral("tar.gz"))});
    doc["version"] = QStringLiteral("  1.4.0 ");
    // A number 1.0 for schema_version is accepted, while the string "1" is rejected in
    // rejectedDocument_data.
    doc["schema_version"] = 1.0;

    UpdateManifest manifest;
    // Prefilled so the test shows that a successful parse clears the error text.
    QString error = QStringLiteral("stale");
    QVERIFY(parseUpdateManifest(bytes(doc), &manifest, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(manifest.version, QStringLiteral("1.4.0"));
    // The published time carries a +08:00 offset and must come back converted to UTC.
    QCOMPARE(manifest.publishedAt, QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC));
    QCOMPARE(manifest.publishedAt.timeSpec(), Qt::UTC);
    QCOMPARE(manifest.releaseNotesUrl, QUrl(QStringLiteral("https://example.invalid/notes")));
    QCOMPARE(manifest.assets.size(), 3);
    const UpdateAsset &first = manifest.assets.at(0);
    QCOMPARE(first.os, QStringLiteral("windows"));
    QCOMPARE(first.architecture, QStringLiteral("x64"));
    QCOMPARE(first.fileName, QStringLiteral("VelmorixStudio-1.4.0-windows-x64.zip"));
    QCOMPARE(first.size, Q_INT64_C(4294967296));
    QCOMPARE(first.sha256, sha.toLatin1());
    QCOMPARE(manifest.assets.at(2).fileName, QStringLiteral("VelmorixStudio-1.4.0-linux-arm64.tar.gz"));

    // 2 systems × 2 architectures × 4 package types give 16 distinct platform packages, the most
    // the parser accepts; the 17-asset row is rejected.
    QJsonArray sixteen;
    const QStringList types = {QStringLiteral("zip"), QStringLiteral("dmg"), QStringLiteral("deb"), QStringLiteral("tar.gz")};
    for (const QString &os : {QStringLiteral("windows"), QStringLiteral("linux")})
        for (const QString &arch : {QStringLiteral("x64"), QStringLiteral("arm64")})
            for (const QString &type : types)
                sixteen.append(asset(os, arch, type));
    QVERIFY(parseUpdateManifest(bytes(document(sixteen)), &manifest, &error));
    QCOMPARE(manifest.assets.size(), 16);
}

void TestUpdateManifest::rejectedDocument_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");

    const QString format = QStringLiteral("更新清单产品、通道或格式不匹配");
    const QString version = QStringLiteral("更新清单版本号无效");
    const QString meta = QStringLiteral("更新清单发布时间或发布说明地址无效");
    const QString count = QStringLiteral("更新清单安装包列表为空或数量异常");
    const QJsonObject doc = document();

    // Empty input shares its message with input above the size limit.
    QTest::newRow("empty") << QByteArray() << QStringLiteral("更新清单为空或超过大小限制");
    QTest::newRow("not json") << QByteArray("{\"a\":") << QStringLiteral("更新清单不是有效 JSON");
    // Valid JSON that is not an object gets the same message as malformed JSON.
    QTest::newRow("array") << QByteArray("[1]") << QStringLiteral("更新清单不是有效 JSON");
    QTest::newRow("schema as string") << bytes(with(doc, "schema_version", "1")) << format;
    QTest::newRow("schema 2") << bytes(with(doc, "schema_version", 2)) << format;
    QTest::newRow("schema missing") << bytes(with(doc, "schema_version", QJsonValue::Undefined)) << format;
    QTest::newRow("product lower case") << bytes(with(doc, "product", "velmorixstudio")) << format;
    // A leading blank in product is rejected, unlike the blanks that are trimmed from version and
    // asset fields.
    QTest::newRow("product blank") << bytes(with(doc, "product", " VelmorixStudio")) << format;
    QTest::newRow("channel Stable") << bytes(with(doc, "channel", "Stable")) << format;
    QTest::newRow("version two parts") << bytes(with(doc, "version", "1.2")) << version;
    QTest::newRow("version four parts") << bytes(with(doc, "version", "1.2.3.4")) << version;
    QTest::newRow("version leading zero") << bytes(with(doc, "version", "1.02.3")) << version;
    QTest::newRow("version pre-release") << bytes(with(doc, "version", "1.2.3-beta")) << version;
    QTest::newRow("version prefix") << bytes(with(doc, "version", "v1.2.3")) << version;
    // Together with versions_data, this shows that a version component above the int range is
    // rejected rather than wrapped.
    QTest::newRow("version beyond 32 bits") << bytes(with(doc, "version", "1.4294967296.0")) << version;
    QTest::newRow("version number") << bytes(with(doc, "version", 1)) << version;
    QTest::newRow("time invalid") << bytes(with(doc, "published_at", "yesterday")) << meta;
    QTest::newRow("notes http") << bytes(with(doc, "release_notes_url", "http://example.invalid/n")) << meta;
    QTest::newRow("notes missing") << bytes(with(doc, "release_notes_url", QJsonValue::Undefined)) << meta;
    QTest::newRow("no assets") << bytes(with(doc, "assets", QJsonArray())) << count;
    // An object where the array belongs gets the list-count message, not a type message.
    QTest::newRow("assets object") << bytes(with(doc, "assets", asset())) << count;
    QJsonArray seventeen;
    for (int i = 0; i < 17; ++i)
        seventeen.append(asset());
    QTest::newRow("17 assets") << bytes(with(doc, "assets", seventeen)) << count;
    // " WINDOWS " and x86_64 normalise to windows and x64, so with the same filename and url this
    // record duplicates the first one.
    QJsonObject sameAfterNormalising = asset(" WINDOWS ", "x86_64");
    sameAfterNormalising["filename"] = asset()["filename"];
    sameAfterNormalising["url"] = asset()["url"];
    QTest::newRow("duplicate platform") << bytes(document({asset(), sameAfterNormalising}))
                                        << QStringLiteral("更新清单包含重复的平台安装包");
}

void TestUpdateManifest::rejectedDocument()
{
    // Each row must fail with its exact message and leave the manifest as it was: version keeps
    // its sentinel and assets stay empty.
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    UpdateManifest manifest;
    manifest.version = QStringLiteral("untouched");
    QString error;
    QVERIFY(!parseUpdateManifest(json, &manifest, &error));
    QCOMPARE(error, message);
    QCOMPARE(manifest.version, QStringLiteral("untouched"));
    QVERIFY(manifest.assets.isEmpty());
}

void TestUpdateManifest::sizeLimit()
{
    // Padding after the object keeps the document valid at any length.
    const QByteArray body = bytes(document());
    // Pads with spaces to exactly 65536 bytes. Trailing whitespace is still valid JSON, so only
    // the size decides, and one more byte passes the limit.
    QByteArray exact = body + QByteArray(65536 - body.size(), ' ');
    QCOMPARE(exact.size(), 65536);
    UpdateManifest manifest;
    QString error;
    QVERIFY2(parseUpdateManifest(exact, &manifest, &error), qPrintable(error));
    QVERIFY(!parseUpdateManifest(exact + ' ', &manifest, &error));
    QCOMPARE(error, QStringLiteral("更新清单为空或超过大小限制"));
}

void TestUpdateManifest::assetRules_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("message"); // empty: accepted

    const QString platform = QStringLiteral("更新清单包含不支持的平台或安装包格式");
    const QString name = QStringLiteral("更新清单安装包文件名无效");
    const QString sizeSha = QStringLiteral("更新清单安装包大小或 SHA-256 无效");
    const QString url = QStringLiteral("更新清单安装包下载地址无效");
    const QString base = QStringLiteral("https://dl.example.invalid/");

    QTest::newRow("os android") << "os" << QJsonValue("android") << platform;
    QTest::newRow("arch x86") << "architecture" << QJsonValue("x86") << platform;
    // aarch64 normalises to arm64, a supported platform, but the filename still says x64, so the
    // record fails the name check instead.
    QTest::newRow("arch aarch64") << "architecture" << QJsonValue("aarch64") << name; // normalised, so the name differs
    QTest::newRow("type exe") << "package_type" << QJsonValue("exe") << platform;
    QTest::newRow("name other version") << "filename" << QJsonValue("VelmorixStudio-1.3.0-windows-x64.zip") << name;
    QTest::newRow("name with folder") << "filename" << QJsonValue("x/VelmorixStudio-1.4.0-windows-x64.zip") << name;
    QTest::newRow("name missing") << "filename" << QJsonValue(QJsonValue::Undefined) << name;
    // The upper size bound of 2^32 bytes is inclusive; one byte more is rejected.
    QTest::newRow("size max") << "size" << QJsonValue(4294967296.0) << QString();
    QTest::newRow("size above max") << "size" << QJsonValue(4294967297.0) << sizeSha;
    QTest::newRow("size zero") << "size" << QJsonValue(0) << sizeSha;
    QTest::newRow("size negative") << "size" << QJsonValue(-5) << sizeSha;
    QTest::newRow("size fraction") << "size" << QJsonValue(12.5) << sizeSha;
    QTest::newRow("size string") << "size" << QJsonValue("1024") << sizeSha;
    QTest::newRow("size missing") << "size" << QJsonValue(QJsonValue::Undefined) << sizeSha;
    QTest::newRow("sha upper") << "sha256" << QJsonValue(sha.toUpper()) << QString();
    QTest::newRow("sha 63") << "sha256" << QJsonValue(sha.left(63)) << sizeSha;
    QTest::newRow("sha 65") << "sha256" << QJsonValue(sha + '0') << sizeSha;
    QTest::newRow("sha g") << "sha256" << QJsonValue(sha.left(63) + 'g') << sizeSha;
    QTest::newRow("url http") << "url" << QJsonValue("http://dl.example.invalid/VelmorixStudio-1.4.0-windows-x64.zip") << url;
    QTest::newRow("url no host") << "url" << QJsonValue("https:///VelmorixStudio-1.4.0-windows-x64.zip") << url;
    QTest::newRow("url slash") << "url" << QJsonValue(base + "VelmorixStudio-1.4.0-windows-x64.zip/") << url;
    QTest::newRow("url other name") << "url" << QJsonValue(base + "VelmorixStudio-1.4.1-windows-x64.zip") << url;
    // The query string is ignored when the url's last path segment is matched against the
    // filename.
    QTest::newRow("url query") << "url" << QJsonValue(base + "VelmorixStudio-1.4.0-windows-x64.zip?a=b") << QString();
    // %2E decodes to a dot, so the encoded path still names the expected file.
    QTest::newRow("url encoded") << "url" << QJsonValue(base + "VelmorixStudio-1.4.0-windows-x64%2Ezip") << QString();
}

void TestUpdateManifest::assetRules()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QString, message);
    // Starts from the default windows, x64, zip record, so an accepted row must parse back to that
    // record's filename.
    const QJsonObject object = with(asset(), key, value);

    UpdateAsset parsed;
    parsed.fileName = QStringLiteral("untouched");
    QString error = QStringLiteral("untouched");
    // On success error must keep its sentinel, and on failure parsed must keep its sentinel; the
    // branches below check the matching side.
    const bool ok = parseUpdateAsset(object, QStringLiteral("1.4.0"), &parsed, &error);
    QCOMPARE(ok, message.isEmpty());
    if (ok) {
        QCOMPARE(parsed.fileName, QStringLiteral("VelmorixStudio-1.4.0-windows-x64.zip"));
        QCOMPARE(parsed.sha256, sha.toLatin1());
        QCOMPARE(error, QStringLiteral("untouched"));
    } else {
        QCOMPARE(error, message);
        QCOMPARE(parsed.fileName, QStringLiteral("untouched"));
    }
    // The same rule holds inside a whole document.
    UpdateManifest manifest;
    // Wrapping the single record in a document must give the same verdict and message, so the
    // document-level checks add no other failure for these rows.
    QCOMPARE(parseUpdateManifest(bytes(document({object})), &manifest, &error), ok);
    if (!ok)
        QCOMPARE(error, message);
}

void TestUpdateManifest::firstBadAssetWins()
{
    QString error;
    UpdateManifest manifest;
    // The second record fails on size and the third on platform. The size message that comes back
    // shows that records are checked in order and the first failure is the one reported.
    const QJsonArray assets = {asset(), with(asset(QStringLiteral("linux")), "size", 0),
                               asset(QStringLiteral("beos"))};
    QVERIFY(!parseUpdateManifest(bytes(document(assets)), &manifest, &error));
    QCOMPARE(error, QStringLiteral("更新清单安装包大小或 SHA-256 无效"));
    UpdateAsset parsed;
    // A JSON value that is not an object gets the generic invalid-record message.
    QVERIFY(!parseUpdateAsset(QJsonValue(3), QStringLiteral("1.4.0"), &parsed, &error));
    QCOMPARE(error, QStringLiteral("更新清单包含无效安装包记录"));
}

void TestUpdateManifest::versions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QVersionNumber>("version");

    QTest::newRow("plain") << "1.2.3" << true << QVersionNumber(1, 2, 3);
    QTest::newRow("blanks") << " 0.10.0\t" << true << QVersionNumber(0, 10, 0);
    // 2147483647 is the largest int and still parses; the next row, one higher, fails.
    QTest::newRow("largest int") << "2147483647.0.1" << true << QVersionNumber(2147483647, 0, 1);
    QTest::newRow("beyond int") << "2147483648.0.1" << false << QVersionNumber();
    QTest::newRow("beyond 64 bits") << "1.0.99999999999999999999" << false << QVersionNumber();
    QTest::newRow("zero padded") << "1.0.01" << false << QVersionNumber();
    QTest::newRow("build suffix") << "1.0.0+5" << false << QVersionNumber();
    QTest::newRow("empty") << "" << false << QVersionNumber();
}

void TestUpdateManifest::versions()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QVersionNumber, version);
    // ok starts at the opposite of the expected value, so the check below proves parseVersion
    // writes it; the last call shows a null ok pointer gives the same result.
    bool ok = !valid;
    QCOMPARE(parseVersion(text, &ok), version);
    QCOMPARE(ok, valid);
    QCOMPARE(parseVersion(text, nullptr), version);
}

void TestUpdateManifest::compare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    QTest::addColumn<bool>("valid");

    // Components compare as numbers, so 3 < 10, where a text comparison would order them the other
    // way.
    QTest::newRow("numeric minor") << "0.3.6" << "0.10.0" << -1 << true;
    QTest::newRow("newer major") << "1.10.0" << "1.9.9" << 1 << true;
    QTest::newRow("equal with blanks") << " 0.3.6" << "0.3.6 " << 0 << true;
    // When either side is invalid, the result is 0 and ok is false.
    QTest::newRow("invalid side") << "0.3" << "1.0.0" << 0 << false;
    QTest::newRow("overflowing side") << "4294967296.0.0" << "0.0.1" << 0 << false;
}

void TestUpdateManifest::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    QFETCH(bool, valid);
    bool ok = !valid;
    const int result = compareVersions(a, b, &ok);
    // Only the sign of the result is checked, not its size.
    QCOMPARE((result > 0) - (result < 0), sign);
    QCOMPARE(ok, valid);
    // Swapping the arguments must flip the sign, with a null ok pointer; for rows with sign 0 the
    // reversed result must not be negative.
    QCOMPARE(compareVersions(b, a, nullptr) < 0, sign > 0);
}

void TestUpdateManifest::packageSearch()
{
    UpdateManifest manifest;
    QString error;
    QVERIFY(parseUpdateManifest(
        bytes(document({asset(QStringLiteral("linux"), QStringLiteral("arm64")), asset(QStringLiteral("linux")),
                        asset(QStringLiteral("linux"), QStringLiteral("x64"), QStringLiteral("tar.gz")),
                        asset(QStringLiteral("windows"))})),
        &manifest, &error));

    UpdateAsset found;
    // The package type order outranks the manifest order.
    QVERIFY(findUpdateAsset(manifest, QStringLiteral(" Linux "), QStringLiteral("AMD64"),
                            {QStringLiteral(" TAR.GZ"), QStringLiteral("zip")}, &found, &error));
    // The linux x64 zip comes before the tar.gz in the manifest, yet tar.gz wins because it is
    // first in the requested type list. The blanks and case in " Linux ", "AMD64" and " TAR.GZ"
    // are normalised before matching.
    QCOMPARE(found.packageType, QStringLiteral("tar.gz"));
    QVERIFY(error.isEmpty());
    // aarch64 maps to arm64, which matches the first record of the manifest.
    QVERIFY(findUpdateAsset(manifest, QStringLiteral("linux"), QStringLiteral("aarch64"), {QStringLiteral("zip")},
                            &found, &error));
    QCOMPARE(found.architecture, QStringLiteral("arm64"));

    // Reset so the check below shows that a failed search leaves found empty.
    found = UpdateAsset();
    QVERIFY(!findUpdateAsset(manifest, QStringLiteral("macos"), QStringLiteral("x64"), {QStringLiteral("zip")},
                             &found, &error));
    QCOMPARE(error, QStringLiteral("稳定版暂未提供当前平台的安装包"));
    QVERIFY(found.fileName.isEmpty());
    // No riscv64 package is listed, so the search fails even though the system and type exist.
    QVERIFY(!findUpdateAsset(manifest, QStringLiteral("linux"), QStringLiteral("riscv64"), {QStringLiteral("zip")},
                             &found, &error));

    // This machine asks for its own linux zip.
    const QString arch = normalizeArchitecture(QSysInfo::currentCpuArchitecture());
    const bool supported = arch == QLatin1String("x64") || arch == QLatin1String("arm64");
    QCOMPARE(selectPlatformPackage(manifest, &found, &error), supported);
    if (supported) {
        QCOMPARE(found.fileName, QStringLiteral("VelmorixStudio-1.4.0-linux-%1.zip").arg(arch));
    } else {
        QCOMPARE(error, QStringLiteral("稳定版暂未提供当前平台的安装包"));
    }
    // Aliases map to the project's names, and unknown architectures are only trimmed and
    // lower-cased.
    QCOMPARE(normalizeArchitecture(QStringLiteral(" X86_64 ")), QStringLiteral("x64"));
    QCOMPARE(normalizeArchitecture(QStringLiteral(" MIPS ")), QStringLiteral("mips"));
}

void TestUpdateManifest::nullOutputs()
{
    QString error;
    // A null output pointer is rejected with its own message even for an otherwise valid input.
    QVERIFY(!parseUpdateManifest(bytes(document()), nullptr, &error));
    QCOMPARE(error, QStringLiteral("更新清单输出参数无效"));
    QVERIFY(!parseUpdateAsset(asset(), QStringLiteral("1.4.0"), nullptr, &error));
    QCOMPARE(error, QStringLiteral("更新清单包含无效安装包记录"));
    QVERIFY(!findUpdateAsset(UpdateManifest(), QStringLiteral("linux"), QStringLiteral("x64"), {}, nullptr, &error));
    QCOMPARE(error, QStringLiteral("安装包输出参数无效"));
    UpdateManifest manifest;
    QVERIFY(!parseUpdateManifest(QByteArray("x"), &manifest, nullptr)); // a null error pointer is fine
}

QTEST_GUILESS_MAIN(TestUpdateManifest)
#include "tst_updatemanifest.moc"
