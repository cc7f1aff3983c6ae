#pragma once

#include "fluentqt/widgets/tooltipposition.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace FluentQt {

class ToolTip;

// Where a tool tip of size hint s goes for a widget, kept inside the available screen area.
QPoint toolTipPlacement(const ToolTip *toolTip, const QWidget *widget, ToolTipPosition position);

// Replaces a widget's platform tool tip with the library's, shown after a delay.
// The caller installs it on the widget with installEventFilter.
class ToolTipFilter : public QObject
{
    Q_OBJECT

public:
    ToolTipFilter(QWidget *parent, int showDelay = 300, ToolTipPosition position = ToolTipPosition::Top);

    bool eventFilter(QObject *watched, QEvent *event) override;

    virtual bool canShowToolTip(QWidget *widget) const;
    virtual ToolTip *createToolTip(const QString &text, QWidget *parent);

    ToolTip *toolTip() const { return m_toolTip; }
    int showDelay() const { return m_showDelay; }
    ToolTipPosition position() const { return m_position; }
    bool isArmed() const { return m_timer.isActive(); }

private:
    void ensureToolTip(QWidget *widget);
    void showToolTip();
    void hideToolTip();

    ToolTipPosition m_position;
    QTimer m_timer;
    QPointer<ToolTip> m_toolTip;
    QPointer<QWidget> m_watched;
    int m_showDelay = 300;
    bool m_isEnter = false;
};

} // namespace FluentQt
