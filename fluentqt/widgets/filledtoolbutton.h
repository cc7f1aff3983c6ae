/*
 * Declares the filled icon button, whose status starts at Information and changes through two
 * virtual slots.
 */
#pragma once

#include "fluentqt/widgets/primarytoolbutton.h"
#include "fluentqt/widgets/buttonstatus.h"

namespace FluentQt {

// An icon-only button filled with its status colour.
class FilledToolButton : public PrimaryToolButton
{
    Q_OBJECT

public:
    explicit FilledToolButton(QWidget *parent = nullptr);

    ButtonStatus status() const { return m_status; }
    void drawIcon(QPainter *painter, const QRectF &rect) override;

public slots:
    // Virtual slots, so they can be connected to signals and a subclass can override them.
    virtual void setSeverity(FluentQt::InfoBarSeverity severity);
    virtual void setStatus(FluentQt::ButtonStatus status);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ButtonStatus m_status = ButtonStatus::Information;
};

} // namespace FluentQt
