#pragma once

#include "fluentqt/widgets/scrollarea.h"

// The scroll area of the DD device cards. Until it is first shown its size hint is that of an
// empty area: the management page sits hidden in the window's page stack, whose size hint asks
// every page, and asking the cards would style and lay out each of them while the window is
// built, long before anybody looks at them. From the first show on it is the usual hint.
class DdCardScrollArea : public FluentQt::ScrollArea
{
    Q_OBJECT

public:
    explicit DdCardScrollArea(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};
