/*
 * Keeps the trace rows in two lists, entries and searchTexts, that always have the same length and
 * index. appendEntry is the only way in; it stamps the row, drops rows from the front when the
 * model is full, and appends both the row and its search text. clear empties both lists at once.
 * data shows eight columns and gives extra roles for the whole entry, its problem flag, its time
 * stamp and its raw hex.
 */
#include "monitor/harttracemodel.h"

#include "hart/hartbytes.h"

#include <QStringList>

namespace {

constexpr int kColumnCount = 8;

QString orDashes(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("--") : text;
}

} // namespace

HartTraceModel::HartTraceModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int HartTraceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(entries.size());
}

int HartTraceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant HartTraceModel::data(const QModelIndex &index, int role) const
{
    // A column past 7 gets an empty value from the default case.
    if (!index.isValid() || index.row() < 0 || index.row() >= entries.size() || index.column() < 0)
        return {};
    const HartTraceEntry &entry = entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            // The table shows only the time; the date is in the search text and in exports.
            return entry.timestamp.toString(QStringLiteral("HH:mm:ss.zzz"));
        case 1:
            return entry.direction;
        case 2:
            return entry.transactionId == 0 ? QStringLiteral("--") : QString::number(entry.transactionId);
        case 3:
            return orDashes(entry.address);
        case 4:
            return entry.command < 0 ? QStringLiteral("--") : QString::number(entry.command);
        case 5:
            return entry.data;
        case 6:
            return entry.result;
        case 7:
            return entry.checksum;
        default:
            return {};
        }
    case Qt::ToolTipRole:
        return entry.detail;
    case EntryRole:
        // The whole row as a copy, using the metatype registered in the entry header.
        return QVariant::fromValue(entry);
    case ProblemRole:
        return entry.problem;
    case TimestampRole:
        return entry.timestamp;
    case RawHexRole:
        return hexBytes(entry.raw);
    default:
        return {};
    }
}

QVariant HartTraceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList headers = {QStringLiteral("时间"), QStringLiteral("方向"), QStringLiteral("事务"),
                                        QStringLiteral("地址"), QStringLiteral("CMD"),  QStringLiteral("数据"),
                                        QStringLiteral("结果"), QStringLiteral("校验")};
    if (section < 0 || section >= headers.size())
        return {};
    return headers.at(section);
}

void HartTraceModel::appendEntry(HartTraceEntry entry)
{
    // Stamped before the search text is built, so the text includes the stamp.
    if (!entry.timestamp.isValid())
        entry.timestamp = QDateTime::currentDateTime();
    // When full, excess is 0 and row 0 leaves, so 5000 rows become 4999 and then 5000 again after
    // the append; the range given to beginRemoveRows is inclusive, hence excess + 1 rows.
    const qsizetype excess = entries.size() - maxRows;
    if (excess >= 0) {
        beginRemoveRows(QModelIndex(), 0, int(excess));
        entries.remove(0, excess + 1);
        searchTexts.remove(0, excess + 1);
        endRemoveRows();
    }
    const int row = int(entries.size());
    // Built before entry is moved into the list.
    QString search = searchText(entry);
    beginInsertRows(QModelIndex(), row, row);
    entries.append(std::move(entry));
    searchTexts.append(std::move(search));
    endInsertRows();
}

void HartTraceModel::clear()
{
    // An empty model sends no reset to its views.
    if (entries.isEmpty())
        return;
    beginResetModel();
    entries.clear();
    searchTexts.clear();
    endResetModel();
}

HartTraceEntry HartTraceModel::entryAt(int row) const
{
    if (row < 0 || row >= entries.size())
        return {};
    return entries.at(row);
}

QString HartTraceModel::searchText(const HartTraceEntry &entry)
{
    const QStringList parts = {
        entry.timestamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
        entry.direction,
        entry.transactionId == 0 ? QString() : QString::number(entry.transactionId),
        entry.address,
        QStringLiteral("CMD %1").arg(entry.command < 0 ? QString() : QString::number(entry.command)),
        hexBytes(entry.raw),
        entry.data,
        entry.result,
        entry.checksum,
        entry.detail,
    };
    return parts.join(QLatin1Char(' '));
}

#include "moc_harttracemodel.cpp"
