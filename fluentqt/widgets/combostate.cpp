/*
 * Helpers shared by the combo boxes: press and hover tracking from raw events, switching the
 * placeholder look through a dynamic property plus a re-polish, and adding the chevron drop button
 * to an editable box's button row.
 */
#include "fluentqt/widgets/combostate.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/lineedit.h"
#include "fluentqt/widgets/lineeditbutton.h"

#include <QEvent>
#include <QHBoxLayout>

namespace FluentQt {

bool trackComboPressHover(const QEvent *event, bool &isPressed, bool &isHover)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // A press sets true and any release sets false, even one whose press started elsewhere.
        isPressed = event->type() == QEvent::MouseButtonPress;
        return true;
    case QEvent::Enter:
    case QEvent::Leave:
        isHover = event->type() == QEvent::Enter;
        return true;
    default:
        return false;
    }
}

bool switchComboPlaceholderLook(QWidget *box, bool &state, bool isPlaceholder)
{
    if (isPlaceholder == state)
        return false;
    state = isPlaceholder;
    box->setProperty("isPlaceholderText", isPlaceholder);
    // The re-polish is needed because Qt style sheets do not re-evaluate property selectors on
    // their own.
    repolishWidget(box);
    return true;
}

LineEditButton *addComboDropButton(LineEdit *box)
{
    auto *button = new LineEditButton(FluentIcon::ChevronDown, box);
    button->setFixedSize(30, 25);
    box->hBoxLayout()->addWidget(button, 0, Qt::AlignRight);
    return button;
}

} // namespace FluentQt
