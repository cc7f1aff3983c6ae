#pragma once

#include <QAccessibleWidget>

namespace FluentQt {

class NavigationWidget;

// What assistive tools and test drivers see of a navigation item: its name is the item's text
// (tree items, bar buttons, headers, the avatar's name), else its tool tip (the icon-only menu
// and return buttons); an accessible name set on the widget wins.
class NavigationItemAccessible : public QAccessibleWidget
{
public:
    explicit NavigationItemAccessible(NavigationWidget *item);

    QString text(QAccessible::Text t) const override;

    // Makes every navigation item use this interface; once per process.
    static void install();
};

} // namespace FluentQt
