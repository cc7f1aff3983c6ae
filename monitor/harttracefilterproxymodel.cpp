/*
 * Judges each source row against a direction, an issues-only flag and search terms. Every setter
 * normalises its input, returns early when nothing changed and otherwise calls invalidate(), which
 * runs filterAcceptsRow over all rows again. As a friend class, it reads the model's entries and
 * cached search texts directly instead of rebuilding the text for each row.
 */
#include "monitor/harttracefilterproxymodel.h"

#include "monitor/harttracemodel.h"

#include <QRegularExpression>

HartTraceFilterProxyModel::HartTraceFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // Each appended source row is filtered as it arrives.
    setDynamicSortFilter(true);
}

void HartTraceFilterProxyModel::setSearchText(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The trimmed text is compared, so adding blanks around the search does not trigger a
    // re-filter.
    if (trimmed == searchText)
        return;
    searchText = trimmed;
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    // "a   b" gives the terms a and b; a blank search gives no terms and accepts every row.
    searchTerms = searchText.split(whiteSpace, Qt::SkipEmptyParts);
    invalidate();
}

void HartTraceFilterProxyModel::setDirectionFilter(const QString &direction)
{
    const QString trimmed = direction.trimmed();
    if (trimmed == directionFilter)
        return;
    directionFilter = trimmed;
    invalidate();
}

void HartTraceFilterProxyModel::setIssuesOnly(bool issuesOnly)
{
    if (issuesOnly == this->issuesOnly)
        return;
    this->issuesOnly = issuesOnly;
    invalidate();
}

bool HartTraceFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const auto *model = qobject_cast<const HartTraceModel *>(sourceModel());
    if (!model || sourceParent.isValid())
        return false;
    // A row the model lacks is judged as a default entry, not read out of range.
    const bool exists = sourceRow >= 0 && sourceRow < model->entries.size();
    static const HartTraceEntry none;
    const HartTraceEntry &entry = exists ? model->entries.at(sourceRow) : none;
    // Ignores case: the filter "rx" keeps "RX" rows.
    if (!directionFilter.isEmpty() && QString::compare(entry.direction, directionFilter, Qt::CaseInsensitive) != 0)
        return false;
    if (issuesOnly && !entry.problem)
        return false;
    if (searchTerms.isEmpty())
        return true;
    // Terms are plain substrings in any order: "cmd 3" keeps a row with "CMD 3" but also one with
    // "CMD 13".
    const QString haystack = exists ? model->searchTexts.at(sourceRow) : HartTraceModel::searchText(none);
    for (const QString &term : searchTerms) {
        if (!haystack.contains(term, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

#include "moc_harttracefilterproxymodel.cpp"
