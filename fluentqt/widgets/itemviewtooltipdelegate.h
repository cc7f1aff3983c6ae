#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QStyleOptionViewItem>
#include <QTimer>

class QAbstractItemView;
class QHelpEvent;

namespace FluentQt {

class ToolTip;

// The library's tool tip for the cells of an item view, fed from an item delegate's help events.
class ItemViewToolTipDelegate : public QObject
{
    Q_OBJECT

public:
    // type: 1 for table views (header offsets apply), 0 for lists, 2 for trees.
    ItemViewToolTipDelegate(QAbstractItemView *view, int showDelay = 100, int type = 0);

    bool eventFilter(QObject *watched, QEvent *event) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index);

    ToolTip *toolTip() const { return m_toolTip; }
    QString text() const { return m_text; }
    bool isArmed() const { return m_timer.isActive(); }

private:
    void hideToolTip();
    void showToolTip();

    QPointer<QAbstractItemView> m_view;
    const QObject *m_viewKey = nullptr;
    const QObject *m_viewportKey = nullptr;
    int m_type = 0;
    QPointer<ToolTip> m_toolTip;
    QTimer m_timer;
    QString m_text;
    QPersistentModelIndex m_index;
    int m_showDelay = 100;
    int m_toolTipDuration = -1;
    bool m_isEnter = false;
};

} // namespace FluentQt
