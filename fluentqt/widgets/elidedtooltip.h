#pragma once

#include <QString>

class QWidget;

namespace FluentQt {

// The tool tip of a widget that paints its text elided: the whole text while it is elided, taken
// back once it fits again unless something else set another tool tip meanwhile.
class ElidedToolTip
{
public:
    void sync(QWidget *widget, const QString &wholeText, bool elided);

private:
    QString m_shown; // the tool tip this set, empty when none
};

} // namespace FluentQt
