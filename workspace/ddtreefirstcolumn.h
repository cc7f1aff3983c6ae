#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QTreeView;

namespace FluentQt {
class FittingHeaderView;
}

// Keeps the first column of the DD tree filling what the other columns leave, but never narrower
// than its title: a narrow tree scrolls sideways rather than cut the title.
class DdTreeFirstColumn : public QObject
{
    Q_OBJECT

public:
    // Installs a fitting header on the tree; the first section becomes interactive, sized here.
    explicit DdTreeFirstColumn(QTreeView *tree);

    void apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Kept apart from the tree: the tree's events may still arrive while it is being destroyed.
    QPointer<QWidget> m_viewport;
    FluentQt::FittingHeaderView *m_header;
};
