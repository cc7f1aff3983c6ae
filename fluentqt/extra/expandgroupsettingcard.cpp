/*
 * Extends ExpandSettingCard with a list of group widgets laid out in its view and separated by
 * GroupSeparator lines. Adding or removing a widget updates m_groupWidgets and the view layout.
 * rebuildSeparators then strips every separator and inserts one before each group widget except
 * the first, and adjustViewSize resizes the view to fit.
 */
#include "fluentqt/extra/expandgroupsettingcard.h"

#include "fluentqt/extra/groupseparator.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QBoxLayout>
#include <QFrame>

namespace FluentQt {

ExpandGroupSettingCard::ExpandGroupSettingCard(const QIcon &icon, const QString &title, const QString &content,
                                               QWidget *parent)
    : ExpandSettingCard(icon, title, content, parent)
{
    setStyleName(this, QStringLiteral("ExpandGroupSettingCard"));
}

ExpandGroupSettingCard::ExpandGroupSettingCard(FluentIcon icon, const QString &title, const QString &content,
                                               QWidget *parent)
    : ExpandGroupSettingCard(fluentIcon(icon, Theme::Auto), title, content, parent)
{
}

void ExpandGroupSettingCard::addGroupWidget(QWidget *widget)
{
    // Null widgets, widgets already added, and calls made before the view layout exists all do
    // nothing.
    if (!widget || m_groupWidgets.contains(widget) || !viewLayout())
        return;
    widget->setParent(view());
    m_groupWidgets.append(widget);
    viewLayout()->addWidget(widget);
    widget->show();
    rebuildSeparators();
    adjustViewSize();
}

void ExpandGroupSettingCard::removeGroupWidget(QWidget *widget)
{
    if (!widget || !m_groupWidgets.contains(widget) || !viewLayout())
        return;
    m_groupWidgets.removeAll(widget);
    viewLayout()->removeWidget(widget);
    // Unparented so the view no longer deletes it, which leaves the widget without an owner here.
    widget->setParent(nullptr);
    rebuildSeparators();
    adjustViewSize();
}

void ExpandGroupSettingCard::rebuildSeparators()
{
    QBoxLayout *layout = viewLayout();
    // Walks backwards so that removing an item does not shift the items still to be visited.
    for (int i = layout->count() - 1; i >= 0; --i) {
        if (auto *separator = qobject_cast<GroupSeparator *>(layout->itemAt(i)->widget())) {
            layout->removeWidget(separator);
            separator->hide();
            // Hidden and deleted later rather than at once, so events already queued for the
            // separator can finish.
            separator->deleteLater();
        }
    }
    // Starts at 1: with widgets A, B and C, separators go before B and C, giving A | B | C.
    for (qsizetype i = 1; i < m_groupWidgets.size(); ++i) {
        const int index = layout->indexOf(m_groupWidgets.at(i));
        // A widget not found in the layout gets no separator.
        if (index >= 0)
            layout->insertWidget(index, new GroupSeparator(view()), 0);
    }
}

} // namespace FluentQt

#include "moc_expandgroupsettingcard.cpp"
