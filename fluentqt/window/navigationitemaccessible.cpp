/*
 * Supplies the accessibility interface for navigation items. A factory, registered once with
 * QAccessible, hands a NavigationItemAccessible to any NavigationWidget. Its name text falls back
 * from the widget's accessible name to the item's own text, then to its tool tip.
 */
#include "fluentqt/window/navigationitemaccessible.h"

#include "fluentqt/window/navigationavatarwidget.h"
#include "fluentqt/window/navigationbarpushbutton.h"
#include "fluentqt/window/navigationitemheader.h"
#include "fluentqt/window/navigationtreewidget.h"
#include "fluentqt/window/navigationwidget.h"

namespace FluentQt {

namespace {

// Checks the known item types in turn. Any other widget yields an empty string, which sends the
// caller on to the tool tip.
QString itemText(const QWidget *item)
{
    if (const auto *tree = qobject_cast<const NavigationTreeWidget *>(item))
        return tree->text();
    if (const auto *bar = qobject_cast<const NavigationBarPushButton *>(item))
        return bar->text();
    if (const auto *header = qobject_cast<const NavigationItemHeader *>(item))
        return header->text();
    if (const auto *avatar = qobject_cast<const NavigationAvatarWidget *>(item))
        return avatar->name();
    return QString();
}

// Returning null for other objects lets Qt try its remaining factories.
QAccessibleInterface *createInterface(const QString &, QObject *object)
{
    if (auto *item = qobject_cast<NavigationWidget *>(object))
        return new NavigationItemAccessible(item);
    return nullptr;
}

} // namespace

NavigationItemAccessible::NavigationItemAccessible(NavigationWidget *item)
    : QAccessibleWidget(item)
{
}

QString NavigationItemAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name || !widget()->accessibleName().isEmpty())
        return QAccessibleWidget::text(t);
    const QString text = itemText(widget());
    return text.isEmpty() ? widget()->toolTip() : text;
}

void NavigationItemAccessible::install()
{
    // A function-local static runs the lambda once, so repeated calls never register the factory
    // twice.
    static const bool installed = [] {
        QAccessible::installFactory(createInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace FluentQt
