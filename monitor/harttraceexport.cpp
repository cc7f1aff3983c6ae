/*
 * Serializes chosen trace rows as CSV or JSON and writes them through QSaveFile, so the target is
 * replaced only when every step succeeds. writeTraceExport opens the file first, then copies the
 * requested source rows out of the model, skipping indices it lacks. It picks the format from the
 * suffix, builds the whole content in memory, and then writes, flushes and commits it. The small
 * text helpers give both formats the same time stamp, transaction and command text, where an
 * absent transaction (0) or command (negative) is an empty string rather than the table's "--".
 */
#include "monitor/harttraceexport.h"

#include "hart/hartbytes.h"
#include "monitor/harttracemodel.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringList>

namespace {

QString timestampText(const HartTraceEntry &entry)
{
    return entry.timestamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString transactionText(const HartTraceEntry &entry)
{
    return entry.transactionId == 0 ? QString() : QString::number(entry.transactionId);
}

QString commandText(const HartTraceEntry &entry)
{
    return entry.command < 0 ? QString() : QString::number(entry.command);
}

// Every cell is quoted and its inner quotes doubled, so commas and line breaks in a detail stay
// inside one cell: say "OK" becomes "say ""OK""".
QString quoted(QString value)
{
    value.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QStringLiteral("\"%1\"").arg(value);
}

QByteArray csvContent(const QList<HartTraceEntry> &rows)
{
    // A UTF-8 byte order mark, so readers that look for one take the Chinese text as UTF-8.
    QByteArray content("\xEF\xBB\xBF");
    // The header columns follow the order of fields below; every line ends in CR LF.
    content += QStringLiteral("时间,方向,事务ID,地址,CMD,原始Hex,数据,结果,校验,问题,详情\r\n").toUtf8();
    for (const HartTraceEntry &entry : rows) {
        const QStringList fields = {timestampText(entry), entry.direction,  transactionText(entry),
                                    entry.address,        commandText(entry), hexBytes(entry.raw),
                                    entry.data,           entry.result,     entry.checksum,
                                    entry.problem ? QStringLiteral("是") : QStringLiteral("否"), entry.detail};
        QStringList cells;
        cells.reserve(fields.size());
        for (const QString &field : fields)
            cells << quoted(field);
        content += cells.join(QLatin1Char(',')).toUtf8();
        content += "\r\n";
    }
    return content;
}

QByteArray jsonContent(const QList<HartTraceEntry> &rows)
{
    QJsonArray array;
    for (const HartTraceEntry &entry : rows) {
        QJsonObject object;
        object.insert(QStringLiteral("timestamp"), timestampText(entry));
        object.insert(QStringLiteral("direction"), entry.direction);
        object.insert(QStringLiteral("transactionId"), transactionText(entry));
        object.insert(QStringLiteral("address"), entry.address);
        object.insert(QStringLiteral("command"), commandText(entry));
        object.insert(QStringLiteral("rawHex"), hexBytes(entry.raw));
        object.insert(QStringLiteral("data"), entry.data);
        object.insert(QStringLiteral("result"), entry.result);
        object.insert(QStringLiteral("checksum"), entry.checksum);
        // Problem stays a JSON boolean, while the CSV writes 是 or 否; transaction and command are
        // strings in both.
        object.insert(QStringLiteral("problem"), entry.problem);
        object.insert(QStringLiteral("detail"), entry.detail);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

} // namespace

bool writeTraceExport(const HartTraceModel &model, const QString &path, const QList<int> &sourceRows, QString *error)
{
    QSaveFile file(path);
    // Opening comes before the content is built, so an unusable path fails at once and no existing
    // file is touched.
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("无法打开导出文件：%1").arg(file.errorString());
        return false;
    }
    QList<HartTraceEntry> rows;
    rows.reserve(sourceRows.size());
    for (const int row : sourceRows) {
        // Out-of-range indices are dropped silently: sourceRows {0, 7} against a five-row model
        // writes row 0 alone.
        if (row >= 0 && row < model.rowCount())
            rows.append(model.entryAt(row));
    }
    // Only the last suffix counts, in any case: "trace.JSON" is JSON, while "trace.json.bak" is
    // written as CSV.
    const bool json = QFileInfo(path).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0;
    const QByteArray content = json ? jsonContent(rows) : csvContent(rows);
    // Flushed before the commit: a buffered write that fails only while QSaveFile closes (disk
    // full, size limit) would otherwise be committed as a complete file.
    if (file.write(content) != content.size() || !file.flush() || !file.commit()) {
        if (error)
            *error = QStringLiteral("写入导出文件失败：%1").arg(file.errorString());
        return false;
    }
    // Cleared on success, so a caller showing error never sees an earlier message.
    if (error)
        error->clear();
    return true;
}
