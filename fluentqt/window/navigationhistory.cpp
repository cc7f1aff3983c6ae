/*
 * Keeps one list of route keys per page stack, oldest first, with the stack's default key held at
 * the front. push appends unless the key repeats the last one. pop and remove drop keys, then show
 * the page that is now last by finding the stack's descendant with that object name. Every change
 * ends with updateEmpty, which emits emptyChanged(false) whenever any stack can go back.
 */
#include "fluentqt/window/navigationhistory.h"

#include <QStackedWidget>

namespace FluentQt {

NavigationHistory::NavigationHistory(QObject *parent)
    : QObject(parent)
{
}

void NavigationHistory::push(QStackedWidget *stack, const QString &routeKey)
{
    if (!stack)
        return;
    // operator[] creates an empty record for a new stack even when the key is then rejected.
    StackHistory &history = m_histories[stack];
    if (routeKey.isEmpty() || (!history.routeKeys.isEmpty() && history.routeKeys.last() == routeKey))
        return;
    history.routeKeys.append(routeKey);
    updateEmpty();
}

void NavigationHistory::pop(QStackedWidget *stack)
{
    if (!canGoBack(stack))
        return;
    m_histories[stack].routeKeys.removeLast();
    showLastPage(stack);
    updateEmpty();
}

void NavigationHistory::remove(QStackedWidget *stack, const QString &routeKey)
{
    if (!stack)
        return;
    StackHistory &history = m_histories[stack];
    if (routeKey.isEmpty() || history.routeKeys.size() < 2)
        return;
    // The first key is always kept, even if it equals routeKey. For example, removing a from
    // [home, a, b, a, b] gives [home, b] after the adjacent b entries collapse.
    QStringList kept{history.routeKeys.first()};
    for (qsizetype i = 1; i < history.routeKeys.size(); ++i) {
        const QString &key = history.routeKeys.at(i);
        if (key == routeKey)
            continue;
        // Adjacent equal keys collapse, but never into the first (default) key.
        if (kept.size() > 1 && kept.last() == key)
            continue;
        kept.append(key);
    }
    history.routeKeys = kept;
    showLastPage(stack);
    updateEmpty();
}

void NavigationHistory::setDefaultRouteKey(QStackedWidget *stack, const QString &routeKey)
{
    if (!stack)
        return;
    StackHistory &history = m_histories[stack];
    if (routeKey.isEmpty())
        return;
    history.defaultRouteKey = routeKey;
    // The default replaces the first entry instead of being pushed, so the later entries stay in
    // place.
    if (history.routeKeys.isEmpty())
        history.routeKeys.append(routeKey);
    else
        history.routeKeys.first() = routeKey;
    updateEmpty();
}

bool NavigationHistory::canGoBack(QStackedWidget *stack) const
{
    const auto it = m_histories.constFind(stack);
    // More than one key is needed, because the first entry is the default page and is never
    // popped.
    return stack && it != m_histories.cend() && it->routeKeys.size() > 1;
}

QString NavigationHistory::currentRouteKey(QStackedWidget *stack) const
{
    const QStringList keys = routeKeys(stack);
    return keys.isEmpty() ? QString() : keys.last();
}

QStringList NavigationHistory::routeKeys(QStackedWidget *stack) const
{
    return stack ? m_histories.value(stack).routeKeys : QStringList();
}

QString NavigationHistory::defaultRouteKey(QStackedWidget *stack) const
{
    return stack ? m_histories.value(stack).defaultRouteKey : QString();
}

void NavigationHistory::showLastPage(QStackedWidget *stack)
{
    const QStringList keys = routeKeys(stack);
    if (keys.isEmpty())
        return;
    // findChild searches recursively by object name. When no page has that name, the stack keeps
    // its current page.
    if (auto *page = stack->findChild<QWidget *>(keys.last()))
        stack->setCurrentWidget(page);
}

void NavigationHistory::updateEmpty()
{
    for (const StackHistory &history : std::as_const(m_histories)) {
        if (history.routeKeys.size() > 1) {
            emit emptyChanged(false);
            return;
        }
    }
    // Emitted on every change, not only when the state flips.
    emit emptyChanged(true);
}

} // namespace FluentQt

#include "moc_navigationhistory.cpp"
