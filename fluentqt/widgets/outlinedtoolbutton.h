#pragma once

#include "fluentqt/widgets/toolbutton.h"
#include "fluentqt/widgets/buttonstatus.h"

namespace FluentQt {

// A checkable round icon-only button outlined in its status colour while checked.
class OutlinedToolButton : public ToolButton
{
    Q_OBJECT

public:
    explicit OutlinedToolButton(QWidget *parent = nullptr);

    ButtonStatus status() const { return m_status; }
    void drawIcon(QPainter *painter, const QRectF &rect) override;

public slots:
    virtual void setSeverity(FluentQt::InfoBarSeverity severity);
    virtual void setStatus(FluentQt::ButtonStatus status);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ButtonStatus m_status = ButtonStatus::Attention;
};

} // namespace FluentQt
