/*
 * Sets up a Fluent window whose title bar drops the navigation background and sits at offset zero
 * above content that starts at the top edge.
 */
#include "fluentqt/window/splitfluentwindow.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/window/fluenttitlebar.h"

namespace FluentQt {

SplitFluentWindow::SplitFluentWindow(QWidget *parent)
    : FluentWindow(parent)
{
    titleBar()->setProperty("navigationBackground", false);
    repolishWidget(titleBar());
    setTitleBarOffset(0);
    setContentTopMargin(0);
    titleBar()->raise();
}

} // namespace FluentQt

#include "moc_splitfluentwindow.cpp"
