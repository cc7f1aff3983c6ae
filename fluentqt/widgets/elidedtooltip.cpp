/*
 * Shows the whole text as the widget's tool tip while the text is elided, and clears it afterwards
 * only if the tool tip is still the one recorded in m_shown.
 */
#include "fluentqt/widgets/elidedtooltip.h"

#include <QWidget>

namespace FluentQt {

void ElidedToolTip::sync(QWidget *widget, const QString &wholeText, bool elided)
{
    if (elided) {
        if (widget->toolTip() != wholeText)
            widget->setToolTip(wholeText);
        m_shown = wholeText;
    } else if (!m_shown.isEmpty()) {
        if (widget->toolTip() == m_shown)
            widget->setToolTip(QString());
        m_shown.clear();
    }
}

} // namespace FluentQt
