/*
 * Keeps a TabBar and a QStackedWidget in step, index for index, so page i belongs to tab i.
 * Insertion and removal touch the stack before the bar, then set the stack's page from the bar's
 * current index. The bar's signals are forwarded, and a tab move is mirrored by moving the page.
 * Count and current index are read from the stack.
 */
#include "fluentqt/extra/tabwidget.h"

#include "fluentqt/extra/tabbar.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace FluentQt {

TabWidget::TabWidget(QWidget *parent)
    : QWidget(parent)
{
    m_tabBar = new TabBar(this);
    m_stackedWidget = new QStackedWidget(this);
    m_vBoxLayout = new QVBoxLayout(this);
    m_vBoxLayout->setContentsMargins(0, 0, 0, 0);
    m_vBoxLayout->setSpacing(1);
    m_vBoxLayout->addWidget(m_tabBar);
    m_vBoxLayout->addWidget(m_stackedWidget, 1);

    // The index may be -1 or outside the stack; then the shown page stays, but the signal is still
    // forwarded.
    connect(m_tabBar, &TabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < m_stackedWidget->count())
            m_stackedWidget->setCurrentIndex(index);
        emit currentChanged(index);
    });
    connect(m_tabBar, &TabBar::tabBarClicked, this, &TabWidget::tabBarClicked);
    connect(m_tabBar, &TabBar::tabBarDoubleClicked, this, &TabWidget::tabBarDoubleClicked);
    connect(m_tabBar, &TabBar::tabCloseRequested, this, &TabWidget::tabCloseRequested);
    connect(m_tabBar, &TabBar::tabAddRequested, this, &TabWidget::tabAddRequested);
    connect(m_tabBar, &TabBar::tabMoved, this, &TabWidget::onTabMoved);
    setStyleName(this, QStringLiteral("TabWidget"));
}

int TabWidget::currentIndex() const
{
    return m_stackedWidget->currentIndex();
}

bool TabWidget::isMovable() const
{
    return m_tabBar->isMovable();
}

void TabWidget::setMovable(bool movable)
{
    m_tabBar->setMovable(movable);
}

int TabWidget::count() const
{
    return m_stackedWidget->count();
}

QWidget *TabWidget::widget(int index) const
{
    return m_stackedWidget->widget(index);
}

int TabWidget::addTab(QWidget *page, const QString &text, const QIcon &icon, const QString &routeKey)
{
    return insertTab(count(), page, text, icon, routeKey);
}

int TabWidget::insertTab(int index, QWidget *page, const QString &text, const QIcon &icon, const QString &routeKey)
{
    if (!page)
        return -1;
    // Out-of-range indices are clamped, so with 3 tabs an index of 99 becomes 3 (an append) and -5
    // becomes 0.
    index = qBound(0, index, count());
    // The page goes in first, so the bar's current-tab signal finds it.
    m_stackedWidget->insertWidget(index, page);
    m_tabBar->insertTab(index, routeKey.isEmpty() ? text : routeKey, text, icon);
    // qMax turns a bar with no current tab (-1) into page 0.
    m_stackedWidget->setCurrentIndex(qMax(0, m_tabBar->currentIndex()));
    return index;
}

void TabWidget::removeTab(int index)
{
    QWidget *page = widget(index);
    if (!page)
        return;
    m_stackedWidget->removeWidget(page);
    m_tabBar->removeTab(index);
    // A negative bar index leaves whatever page QStackedWidget made current after the removal.
    if (m_tabBar->currentIndex() >= 0)
        m_stackedWidget->setCurrentIndex(m_tabBar->currentIndex());
}

void TabWidget::setCurrentIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    m_tabBar->setCurrentIndex(index);
    m_stackedWidget->setCurrentIndex(index);
}

void TabWidget::onTabMoved(int from, int to)
{
    if (from < 0 || to < 0 || from >= count() || to >= count())
        return;
    // Moving tab 0 to 2 takes page 0 out, so pages 1 and 2 shift down, then reinserts it at 2 to
    // match the bar's order; the moved tab then becomes current.
    QWidget *page = m_stackedWidget->widget(from);
    m_stackedWidget->removeWidget(page);
    m_stackedWidget->insertWidget(to, page);
    setCurrentIndex(to);
}

} // namespace FluentQt

#include "moc_tabwidget.cpp"
