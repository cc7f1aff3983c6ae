#pragma once

#include "monitor/harttraceentry.h"

#include <QAbstractTableModel>
#include <QList>

// The rows of the structured trace, oldest first, at most maxRows of them: a full model drops its
// oldest row before each append. Rows only enter at the end and leave at the front or all at once.
class HartTraceModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        EntryRole = Qt::UserRole + 1,
        ProblemRole,
        TimestampRole,
        RawHexRole,
    };
    static constexpr int maxRows = 5000;

    explicit HartTraceModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void appendEntry(HartTraceEntry entry);
    void clear();
    // A copy of the row, or a default entry when the row does not exist.
    HartTraceEntry entryAt(int row) const;

    // The text a trace search looks in: time stamp, direction, transaction, address, "CMD n",
    // raw hex, data, result, check and detail, joined by blanks; empty parts stay empty.
    static QString searchText(const HartTraceEntry &entry);

private:
    friend class HartTraceFilterProxyModel;

    QList<HartTraceEntry> entries;
    // searchText of each row, built at its append: rows never change, and building it anew for
    // every row on every keystroke cost most of a re-filter.
    QList<QString> searchTexts;
};
