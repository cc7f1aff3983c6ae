#pragma once

#include <QSortFilterProxyModel>
#include <QStringList>

// The rows of a HartTraceModel that pass the monitor's search box, direction and issues-only
// filters, in the model's order. A search holds blank-separated terms that must all occur in the
// row's search text as plain substrings, ignoring case.
class HartTraceFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit HartTraceFilterProxyModel(QObject *parent = nullptr);

public slots:
    void setSearchText(const QString &text);
    void setDirectionFilter(const QString &direction);
    void setIssuesOnly(bool issuesOnly);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString searchText;
    QString directionFilter; // empty: every direction
    bool issuesOnly = false;
    QStringList searchTerms; // searchText split at white space
};
