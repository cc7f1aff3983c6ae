/*
 * Holds a main widget and a drop button in one horizontal layout with no spacing or margins. The
 * main widget is inserted at index 0 with stretch 1, and the drop button comes after it. Clicking
 * the drop button emits dropDownClicked and then opens the flyout menu under the widget, if one is
 * set. Each change of main widget, drop button, drop icon or main icon ends in syncDropButtonSize,
 * which gives both parts the same fixed height.
 */
#include "fluentqt/widgets/splitwidgetbase.h"

#include "fluentqt/widgets/menuactionlistwidget.h"
#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/roundmenu.h"
#include "fluentqt/widgets/splitdropbutton.h"

#include <QToolButton>

#include <algorithm>

namespace FluentQt {

SplitWidgetBase::SplitWidgetBase(QWidget *parent)
    : QWidget(parent)
{
    // The default drop button goes into the layout first; setWidget later inserts the main widget
    // in front of it.
    m_dropButton = new SplitDropButton(this);
    m_hBoxLayout = new QHBoxLayout(this);
    m_hBoxLayout->setSpacing(0);
    m_hBoxLayout->setContentsMargins(0, 0, 0, 0);
    m_hBoxLayout->addWidget(m_dropButton);
    connectDropButton();
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SplitWidgetBase::connectDropButton()
{
    // Each replacement drop button is connected here; the old one is deleted, and its connection
    // goes with it.
    connect(m_dropButton, &QToolButton::clicked, this, [this] {
        emit dropDownClicked();
        showFlyout();
    });
}

void SplitWidgetBase::setWidget(QWidget *widget)
{
    if (!widget || !m_hBoxLayout)
        return;
    // The old main widget leaves the layout and is hidden but not deleted. Passing the current
    // widget again just puts it back at the front.
    if (m_widget) {
        m_hBoxLayout->removeWidget(m_widget);
        if (m_widget != widget)
            m_widget->hide();
    }
    m_widget = widget;
    widget->setParent(this);
    m_hBoxLayout->insertWidget(0, widget, 1, Qt::AlignLeft);
    widget->show();
    syncDropButtonSize();
}

void SplitWidgetBase::setDropButton(QToolButton *button)
{
    // A null button, or the current one, changes nothing.
    if (!button || !m_hBoxLayout || button == m_dropButton)
        return;
    if (m_dropButton) {
        m_hBoxLayout->removeWidget(m_dropButton);
        m_dropButton->hide();
        // Deletion waits for the event loop, so the old button still exists if this runs from one
        // of its own signals.
        m_dropButton->deleteLater();
    }
    m_dropButton = button;
    button->setParent(this);
    connectDropButton();
    m_hBoxLayout->addWidget(button);
    button->show();
    syncDropButtonSize();
}

void SplitWidgetBase::setDropIcon(const QIcon &icon)
{
    if (!m_dropButton)
        return;
    // Only a SplitDropButton has the custom-icon mode that replaces its chevron. Any other button
    // gets a plain QAbstractButton icon.
    if (auto *split = qobject_cast<SplitDropButton *>(m_dropButton.data()))
        split->setDropIcon(icon);
    else
        m_dropButton->QAbstractButton::setIcon(icon);
    syncDropButtonSize();
}

void SplitWidgetBase::setDropIconSize(const QSize &size)
{
    if (!m_dropButton)
        return;
    if (auto *split = qobject_cast<SplitDropButton *>(m_dropButton.data()))
        split->setDropIconSize(size);
    else
        m_dropButton->setIconSize(size);
    syncDropButtonSize();
}

void SplitWidgetBase::setFlyout(RoundMenu *flyout)
{
    m_flyout = flyout;
}

void SplitWidgetBase::setDropDownMenu(RoundMenu *menu)
{
    setFlyout(menu);
}

void SplitWidgetBase::showFlyout()
{
    if (!m_flyout)
        return;
    // The menu is made at least as wide as this widget before its size is measured.
    m_flyout->view()->setMinimumWidth(width());
    m_flyout->view()->adjustSizeAt(QPoint(0, 0), MenuAnimationType::None);
    m_flyout->adjustSize();
    const int left = m_flyout->menuLayout() ? m_flyout->menuLayout()->contentsMargins().left() : 0;
    // Centres the menu under this widget, shifted right by the menu layout's left margin. Example:
    // a widget 120 wide and a menu 160 wide with margin 12 give x = 60 - 80 + 12 = -8, at the
    // widget's bottom edge.
    const int x = width() / 2 - m_flyout->width() / 2 + left;
    m_flyout->exec(mapToGlobal(QPoint(x, height())), true, MenuAnimationType::DropDown);
}

void SplitWidgetBase::setMainButtonIcon(QAbstractButton *button, const QIcon &icon)
{
    // PushButton and ToolButton are checked first so that their own setIcon runs. A null button
    // only triggers the re-sync.
    if (auto *push = qobject_cast<PushButton *>(button))
        push->setIcon(icon);
    else if (auto *tool = qobject_cast<ToolButton *>(button))
        tool->setIcon(icon);
    else if (button)
        button->setIcon(icon);
    syncDropButtonSize();
}

QIcon SplitWidgetBase::mainButtonIcon(const QAbstractButton *button)
{
    if (auto *push = qobject_cast<const PushButton *>(button))
        return push->icon();
    if (auto *tool = qobject_cast<const ToolButton *>(button))
        return tool->icon();
    return button ? button->icon() : QIcon();
}

void SplitWidgetBase::setMainButtonIconSize(QAbstractButton *button, const QSize &size)
{
    if (button)
        button->setIconSize(size);
    syncDropButtonSize();
}

void SplitWidgetBase::syncDropButtonSize()
{
    if (!m_dropButton)
        return;
    // Both parts get the largest of 32, the main widget's size hint height and its minimum height.
    // Example: a hint of 36 with minimum 0 gives 36.
    int h = 32;
    if (m_widget) {
        // Polishing first applies the style sheet, so the size hint reflects it.
        m_widget->ensurePolished();
        h = std::max({32, m_widget->sizeHint().height(), m_widget->minimumHeight()});
        m_widget->setFixedHeight(h);
    }
    // Only the library's own drop button is forced to 32 px wide; any other button keeps its
    // width.
    if (qobject_cast<SplitDropButton *>(m_dropButton.data()))
        m_dropButton->setFixedWidth(32);
    m_dropButton->setFixedHeight(h);
}

} // namespace FluentQt

#include "moc_splitwidgetbase.cpp"
