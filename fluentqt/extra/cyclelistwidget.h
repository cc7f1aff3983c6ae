/*
 * Declares a QListWidget subclass whose sizing and scrolling settings are Qt properties; cycle has
 * no WRITE, so only the class's own code can change it. It keeps the item texts and a current
 * index beside the widget's rows, and holds two scroll buttons and a smooth scroll bar that are
 * reachable through getters. Its public slots replace the items, select by index or by text, and
 * step up or down.
 */
#pragma once

#include <QElapsedTimer>
#include <QListWidget>
#include <QStringList>

namespace FluentQt {

class ScrollButton;
class SmoothScrollBar;

// One scrolling column of a picker panel: a fixed number of equal rows, the current one in the
// middle; with more items than rows it wraps around endlessly.
class CycleListWidget : public QListWidget
{
    Q_OBJECT
    Q_PROPERTY(QSize itemSize READ itemSize WRITE setItemSize)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(int visibleNumber READ visibleNumber WRITE setVisibleNumber)
    Q_PROPERTY(int scrollDuration READ scrollDuration WRITE setScrollDuration)
    Q_PROPERTY(bool cycle READ isCycle)
    Q_PROPERTY(bool scrollButtonRepeatEnabled READ isScrollButtonRepeatEnabled WRITE setScrollButtonRepeatEnabled)

public:
    // Items and item size are required; alignment defaults to centred text.
    CycleListWidget(const QStringList &items, const QSize &itemSize, Qt::Alignment alignment = Qt::AlignCenter,
                    QWidget *parent = nullptr);

    QSize itemSize() const { return m_itemSize; }
    Qt::Alignment alignment() const { return m_alignment; }
    int visibleNumber() const { return m_visibleNumber; }
    int scrollDuration() const { return m_scrollDuration; }
    bool isCycle() const { return m_cycle; }
    bool isScrollButtonRepeatEnabled() const { return m_scrollButtonRepeatEnabled; }
    QStringList items() const { return m_items; }
    // Reads the stored index, which starts at 0, rather than QListWidget::currentRow.
    int currentIndex() const { return m_currentIndex; }
    ScrollButton *upButton() const { return m_upButton; }
    ScrollButton *downButton() const { return m_downButton; }
    SmoothScrollBar *vScrollBar() const { return m_vScrollBar; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void cycleCurrentItemChanged(QListWidgetItem *item);
    // Carries only the new item, unlike the two-argument signal of QListWidget.
    void currentItemChanged(QListWidgetItem *item);

public slots:
    void setItems(const QStringList &items);
    void setItemSize(const QSize &size);
    void setAlignment(Qt::Alignment alignment);
    void setVisibleNumber(int visibleNumber);
    void setScrollDuration(int durationMs);
    void setSelectedItem(const QString &text);
    void setScrollButtonRepeatEnabled(bool enabled);
    void setCurrentIndex(int index);
    void scrollDown();
    void scrollUp();
    // These overloads hide QListWidget's scrollToItem, which takes a const pointer, so calls made
    // through this class land here.
    void scrollToItem(QListWidgetItem *item, QAbstractItemView::ScrollHint hint);
    void scrollToItem(QListWidgetItem *item);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void stepTo(int index);
    void onItemClicked(QListWidgetItem *item);
    QListWidgetItem *appendRow(const QString &text, bool enabled);

    QSize m_itemSize;
    Qt::Alignment m_alignment;
    // Defaults are nine visible rows and a 250 ms scroll, in milliseconds as setScrollDuration's
    // parameter names it.
    int m_visibleNumber = 9;
    int m_scrollDuration = 250;
    bool m_cycle = false;
    bool m_scrollButtonRepeatEnabled = false;
    // Kept apart from the widget's rows; items() returns this list by value.
    QStringList m_items;
    int m_currentIndex = 0;
    QElapsedTimer m_stepTimer;
    ScrollButton *m_upButton = nullptr;
    ScrollButton *m_downButton = nullptr;
    SmoothScrollBar *m_vScrollBar = nullptr;
};

} // namespace FluentQt
