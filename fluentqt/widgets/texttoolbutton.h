/*
 * Declares a tool button that holds a ButtonStatus, Information until set, and overrides both icon
 * drawing and the whole paint event. Both setters are virtual slots, so subclasses and signal
 * connections can change how a severity or status is applied.
 */
#pragma once

#include "fluentqt/widgets/toolbutton.h"
#include "fluentqt/widgets/buttonstatus.h"

namespace FluentQt {

// A frameless icon-only button tinted in its status colour.
class TextToolButton : public ToolButton
{
    Q_OBJECT

public:
    explicit TextToolButton(QWidget *parent = nullptr);

    ButtonStatus status() const { return m_status; }
    void drawIcon(QPainter *painter, const QRectF &rect) override;

public slots:
    virtual void setSeverity(FluentQt::InfoBarSeverity severity);
    virtual void setStatus(FluentQt::ButtonStatus status);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ButtonStatus m_status = ButtonStatus::Information;
};

} // namespace FluentQt
