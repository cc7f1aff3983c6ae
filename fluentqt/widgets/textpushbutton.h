#pragma once

#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/buttonstatus.h"

namespace FluentQt {

// A frameless push button whose text and icon take the status colour.
class TextPushButton : public PushButton
{
    Q_OBJECT

public:
    explicit TextPushButton(QWidget *parent = nullptr);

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
