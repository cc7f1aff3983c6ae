/*
 * Wraps a compact command bar in a flyout view, with icon-only, tight buttons and 14-pixel icons
 * inside 6-pixel margins. Each mutating call forwards to the bar and then fixes the bar to its
 * suitable width. The view paints its own rounded background and squares one edge while a menu is
 * attached.
 */
#include "fluentqt/extra/commandbarview.h"

#include "fluentqt/extra/commandviewbar.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/painttheme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace FluentQt {

CommandBarView::CommandBarView(QWidget *parent)
    : FlyoutViewBase(parent)
    , m_bar(new CommandViewBar(this))
    , m_hBoxLayout(new QHBoxLayout(this))
{
    m_hBoxLayout->setContentsMargins(6, 6, 6, 6);
    m_hBoxLayout->setSpacing(0);
    m_bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_bar->setButtonTight(true);
    m_bar->setIconSize(QSize(14, 14));
    m_hBoxLayout->addWidget(m_bar);
    // The min-and-max constraint makes the view's size follow the layout, so the bar's new fixed
    // width resizes the view.
    m_hBoxLayout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    setStyleName(this, QStringLiteral("CommandBarView"));
}

void CommandBarView::setMenuVisible(bool visible)
{
    if (visible == m_menuVisible)
        return;
    // Repaints only on a real change; paintEvent reads this flag.
    m_menuVisible = visible;
    update();
}

void CommandBarView::fitBar()
{
    m_bar->resizeToSuitableWidth();
}

CommandButton *CommandBarView::addAction(QAction *action)
{
    CommandButton *button = m_bar->addAction(action);
    fitBar();
    return button;
}

void CommandBarView::addActions(const QList<QAction *> &actions)
{
    m_bar->addActions(actions);
    fitBar();
}

void CommandBarView::addSeparator()
{
    m_bar->addSeparator();
    fitBar();
}

void CommandBarView::removeAction(QAction *action)
{
    m_bar->removeAction(action);
    fitBar();
}

bool CommandBarView::addHiddenAction(QAction *action)
{
    const bool added = m_bar->addHiddenAction(action);
    fitBar();
    return added;
}

void CommandBarView::addHiddenActions(const QList<QAction *> &actions)
{
    m_bar->addHiddenActions(actions);
    fitBar();
}

void CommandBarView::removeHiddenAction(QAction *action)
{
    m_bar->removeHiddenAction(action);
    fitBar();
}

void CommandBarView::setMenuDropDown(bool down)
{
    // No refit here: the menu direction does not change the bar's width.
    m_bar->setMenuDropDown(down);
}

void CommandBarView::clear()
{
    m_bar->clear();
    fitBar();
}

void CommandBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Winding fill lets the added rectangle merge with the rounded one instead of cutting a hole.
    // simplified() turns the union into one outline, so no inner edge is stroked.
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    if (m_menuVisible && m_bar) {
        // Square corners where the menu attaches.
        const int y = m_bar->isMenuDropDown() ? height() - 10 : 1;
        path.addRect(1, y, width() - 2, 9);
    }
    const bool dark = isDarkThemeNow();
    painter.setBrush(dark ? QColor(40, 40, 40) : QColor(248, 248, 248));
    painter.setPen(dark ? QColor(56, 56, 56) : QColor(233, 233, 233));
    painter.drawPath(path.simplified());
}

} // namespace FluentQt

#include "moc_commandbarview.cpp"
