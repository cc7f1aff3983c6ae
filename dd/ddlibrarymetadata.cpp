/*
 * Converts the DD library between a JSON document and a list of records. The top object carries
 * schemaVersion 1 and a packages array whose objects hold id, managedPath, displayName,
 * identitySummary and archiveSize. A wrong document or version fails the whole load, while a bad
 * package is only skipped and counted. routeKey is neither written nor read, so it is empty after
 * a load.
 */
#include "dd/ddlibrarymetadata.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <limits>

namespace {

const int kSchemaVersion = 1;

// Sizes keep full integer precision; a fraction is cut off, an out-of-range number is clamped.
qint64 archiveSizeOf(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return 0;
    // The literal rounds to 2^63 as a double, so every number from there up is clamped before the
    // conversion could overflow.
    if (number >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (number <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    // toInteger takes the exact integer when there is one; otherwise the truncating cast given as
    // its default applies, so 12.7 gives 12.
    return value.toInteger(qint64(number));
}

} // namespace

// Every out-pointer may be null; records and count are reset first, so a failed load leaves an
// empty list and zero.
bool loadDdLibraryMetadata(const QByteArray &document, QList<DdLibraryRecord> *records, int *skippedCount,
                           QString *error)
{
    static const QRegularExpression idPattern(QStringLiteral("^[0-9a-fA-F]{64}$"));
    if (records)
        records->clear();
    if (skippedCount)
        *skippedCount = 0;

    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(document, &parseError);
    if (parseError.error != QJsonParseError::NoError || !json.isObject()) {
        if (error)
            *error = QStringLiteral("DD 库元数据格式错误：%1").arg(parseError.errorString());
        return false;
    }
    const QJsonObject top = json.object();
    // A missing schemaVersion reads as 0 and is refused.
    if (top.value(QStringLiteral("schemaVersion")).toInt(0) != kSchemaVersion
        || !top.value(QStringLiteral("packages")).isArray()) {
        if (error)
            *error = QStringLiteral("DD 库元数据版本不受支持");
        return false;
    }

    QList<DdLibraryRecord> accepted;
    QSet<QString> ids;
    int skipped = 0;
    const QJsonArray packages = top.value(QStringLiteral("packages")).toArray();
    // A non-object element reads as an empty object, fails the id test and is counted as skipped.
    for (const QJsonValue &element : packages) {
        const QJsonObject package = element.toObject();
        DdLibraryRecord record;
        record.id = package.value(QStringLiteral("id")).toString().trimmed().toLower();
        record.managedPath = package.value(QStringLiteral("managedPath")).toString().trimmed();
        record.displayName = package.value(QStringLiteral("displayName")).toString().trimmed();
        record.identitySummary = package.value(QStringLiteral("identitySummary")).toString().trimmed();
        record.archiveSize = archiveSizeOf(package.value(QStringLiteral("archiveSize")));
        // Ids are compared after lower-casing, so an upper-case copy of an accepted id is a
        // duplicate; the first one wins.
        if (!idPattern.match(record.id).hasMatch() || record.managedPath.isEmpty() || ids.contains(record.id)) {
            ++skipped;
            continue;
        }
        if (record.displayName.isEmpty())
            record.displayName = QStringLiteral("DD 设备");
        ids.insert(record.id);
        accepted.append(record);
    }
    if (records)
        *records = accepted;
    if (skippedCount)
        *skippedCount = skipped;
    if (error)
        error->clear();
    return true;
}

QByteArray saveDdLibraryMetadata(const QList<DdLibraryRecord> &records)
{
    QJsonArray packages;
    for (const DdLibraryRecord &record : records) {
        QJsonObject package;
        package.insert(QStringLiteral("id"), record.id.toLower());
        package.insert(QStringLiteral("managedPath"), record.managedPath);
        package.insert(QStringLiteral("displayName"), record.displayName);
        package.insert(QStringLiteral("identitySummary"), record.identitySummary);
        package.insert(QStringLiteral("archiveSize"), QJsonValue(record.archiveSize));
        packages.append(package);
    }
    QJsonObject top;
    top.insert(QStringLiteral("schemaVersion"), kSchemaVersion);
    top.insert(QStringLiteral("packages"), packages);
    return QJsonDocument(top).toJson(QJsonDocument::Compact);
}
