/*
 * Combines a floating NavigationPanel with a page stack. The panel is a child laid over the left
 * edge at full height, and a spacer in the horizontal layout reserves its width. Each page gets a
 * route key, which is the given key, else its object name, else a new UUID. That key also becomes
 * the page's object name, and its position in m_routeKeys matches its stack index. setCurrentIndex
 * is the hub: panel clicks, route keys and removals all switch the stack with a pop-up animation,
 * sync the panel's current item and emit the change signals.
 */
#include "fluentqt/window/navigationinterface.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/window/navigationpanel.h"
#include "fluentqt/window/navigationtoolbutton.h"
#include "fluentqt/window/popupanistackedwidget.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace FluentQt {

NavigationInterface::NavigationInterface(QWidget *parent, bool showReturnButton)
    : QFrame(parent)
    , m_panel(new NavigationPanel(this))
    , m_spacer(new QWidget(this))
    , m_contentWidget(new QWidget(this))
    , m_contentLayout(new QVBoxLayout(m_contentWidget))
    , m_stackedWidget(new PopUpAniStackedWidget(m_contentWidget))
{
    // The spacer starts at the compact panel width; updateSpacerWidth widens it when the panel is
    // expanded.
    m_spacer->setFixedWidth(NavigationPanel::compactWidth);
    m_spacer->setAttribute(Qt::WA_StyledBackground);
    setStyleName(m_spacer, QStringLiteral("NavigationSpacer"));
    m_contentWidget->setAttribute(Qt::WA_TranslucentBackground);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    m_stackedWidget->setObjectName(QStringLiteral("NavigationStack"));
    m_stackedWidget->setAttribute(Qt::WA_StyledBackground);
    setStyleName(m_stackedWidget, QStringLiteral("NavigationStack"));
    m_contentLayout->addWidget(m_stackedWidget);

    setAttribute(Qt::WA_TranslucentBackground);
    setStyleName(this, QStringLiteral("NavigationInterface"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_spacer, 0);
    layout->addWidget(m_contentWidget, 1);

    m_panel->setReturnButtonVisible(showReturnButton);
    // The panel is not in the layout, so its height and position are set by hand here and again on
    // every resize.
    m_panel->setFixedHeight(height());
    m_panel->move(0, 0);
    m_panel->raise();
    // Watching the panel's resizes keeps the spacer as wide as the expanded panel.
    m_panel->installEventFilter(this);
    connect(m_panel, &NavigationPanel::itemClicked, this, &NavigationInterface::onPanelItemClicked);
    // Raising the panel again after a mode change keeps it above the content.
    connect(m_panel, &NavigationPanel::displayModeChanged, this, [this] {
        updateSpacerWidth();
        m_panel->raise();
    });
}

int NavigationInterface::addSubInterface(QWidget *widget, const QString &text, const QIcon &icon,
                                         const QString &routeKey, NavigationItemPosition position,
                                         const QString &parentRouteKey)
{
    if (!widget)
        return -1;
    QString key = routeKey;
    if (key.isEmpty())
        key = widget->objectName();
    if (key.isEmpty())
        key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // A key already in use is refused with -1, and the widget is left untouched.
    if (m_routeKeys.contains(key))
        return -1;

    const int index = m_stackedWidget->addWidget(widget, 0, 76);
    widget->setProperty("routeKey", key);
    // The object name is set to the key, which matches the lookup by object name that
    // NavigationHistory uses to find pages.
    widget->setObjectName(key);
    m_panel->addItem(key, icon, text, position, parentRouteKey, true);
    m_routeKeys.append(key);
    // The first page added becomes current, which selects its panel item and emits the change
    // signals.
    if (index == 0)
        setCurrentIndex(0);
    return index;
}

int NavigationInterface::currentIndex() const
{
    return m_stackedWidget->currentIndex();
}

QWidget *NavigationInterface::currentWidget() const
{
    return m_stackedWidget->currentWidget();
}

QString NavigationInterface::routeKeyAt(int index) const
{
    return index >= 0 && index < m_routeKeys.size() ? m_routeKeys.at(index) : QString();
}

QWidget *NavigationInterface::widget(const QString &routeKey) const
{
    const qsizetype index = m_routeKeys.indexOf(routeKey);
    if (index < 0 || index >= m_stackedWidget->count())
        return nullptr;
    return m_stackedWidget->widget(int(index));
}

void NavigationInterface::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_stackedWidget->count())
        return;
    // Scroll-to-top and the animation run only on a real change. The panel is still synced, so
    // calling with the current index also restores its selection.
    const bool changed = index != m_stackedWidget->currentIndex();
    if (changed) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(m_stackedWidget->widget(index)))
            area->verticalScrollBar()->setValue(0);
        m_stackedWidget->setCurrentIndex(index, false, true, 300, QEasingCurve::OutQuad);
    }
    const QString key = routeKeyAt(index);
    if (m_panel->currentRouteKey() != key)
        m_panel->setCurrentItem(key);
    if (changed) {
        emit currentIndexChanged(index);
        emit currentRouteKeyChanged(key);
    }
}

void NavigationInterface::setCurrentRouteKey(const QString &routeKey)
{
    // An unknown key gives an indexOf result of -1, which setCurrentIndex ignores.
    setCurrentIndex(int(m_routeKeys.indexOf(routeKey)));
}

void NavigationInterface::onPanelItemClicked(const QString &routeKey)
{
    const int index = int(m_routeKeys.indexOf(routeKey));
    if (index >= 0)
        setCurrentIndex(index);
    // Emitted even for keys without a page, in which case the index is -1.
    emit navigationItemClicked(index, routeKey);
}

bool NavigationInterface::removeInterface(const QString &routeKey, bool deleteWidget)
{
    return removeInterfaceAt(int(m_routeKeys.indexOf(routeKey)), deleteWidget);
}

bool NavigationInterface::removeInterfaceAt(int index, bool deleteWidget)
{
    if (index < 0 || index >= m_stackedWidget->count())
        return false;
    QWidget *page = m_stackedWidget->widget(index);
    if (!page)
        return false;
    // The old key is read before the key list shrinks, because indices shift afterwards.
    const int oldIndex = currentIndex();
    const QString oldKey = routeKeyAt(oldIndex);
    const QString key = routeKeyAt(index);

    m_panel->removeWidget(key);
    if (index < m_routeKeys.size())
        m_routeKeys.removeAt(index);
    m_stackedWidget->removeWidget(page);
    if (deleteWidget)
        page->deleteLater();
    else
        page->setParent(nullptr);

    if (m_stackedWidget->count() > 0) {
        // Removing a page before the current one shifts the current index down by one. Removing
        // the current page keeps its position, clamped to the last page. For example, with current
        // 4 of 0..4, removing 4 gives min(4, 3) = 3; with current 3, removing 1 gives 2.
        int newIndex = oldIndex;
        if (index < oldIndex)
            newIndex = oldIndex - 1;
        else if (index == oldIndex)
            newIndex = std::min(index, m_stackedWidget->count() - 1);
        m_stackedWidget->setCurrentIndex(newIndex, false, true, 250, QEasingCurve::OutQuad);
        const QString newKey = routeKeyAt(newIndex);
        m_panel->setCurrentItem(newKey);
        // The index can change while the same page stays shown, so currentIndexChanged reports
        // that shift even though the key is unchanged.
        if (newIndex != oldIndex)
            emit currentIndexChanged(newIndex);
        if (newKey != oldKey)
            emit currentRouteKeyChanged(newKey);
    } else {
        // With no pages left, -1 and an empty key are reported only if something was current
        // before.
        if (oldIndex != -1)
            emit currentIndexChanged(-1);
        if (!oldKey.isEmpty())
            emit currentRouteKeyChanged(QString());
    }
    return true;
}

void NavigationInterface::setContentTopMargin(int margin)
{
    // Negative margins are clamped to 0.
    m_contentTopMargin = std::max(margin, 0);
    m_contentLayout->setContentsMargins(0, m_contentTopMargin, 0, 0);
}

void NavigationInterface::setAcrylicEnabled(bool enabled)
{
    m_panel->setAcrylicEnabled(enabled);
}

void NavigationInterface::setMinimumExpandWidth(int width)
{
    m_panel->setMinimumExpandWidth(width);
}

void NavigationInterface::updateSpacerWidth()
{
    // Expanded, the spacer follows the panel's width but never drops below the compact width. In
    // every other mode it stays at the compact width.
    const int width = m_panel->displayMode() == NavigationDisplayMode::Expand
                          ? std::max(m_panel->width(), int(NavigationPanel::compactWidth))
                          : NavigationPanel::compactWidth;
    // Skipping when nothing changed avoids activating the layout again on every panel resize
    // event.
    if (width == m_spacer->width() && m_spacer->minimumWidth() == width)
        return;
    m_spacer->setFixedWidth(width);
    m_spacer->updateGeometry();
    if (layout())
        layout()->activate();
}

void NavigationInterface::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    m_panel->setFixedHeight(height());
    m_panel->move(0, 0);
    // A panel that has no width yet is given the compact width at full height.
    if (m_panel->width() <= 0)
        m_panel->resize(NavigationPanel::compactWidth, height());
    updateSpacerWidth();
}

bool NavigationInterface::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel && event->type() == QEvent::Resize)
        updateSpacerWidth();
    return QFrame::eventFilter(watched, event);
}

} // namespace FluentQt

#include "moc_navigationinterface.cpp"
