#pragma once

#include "fluentqt/widgets/buttonstatus.h"
#include "fluentqt/widgets/pushbutton.h"

namespace FluentQt {

// A checkable compact button in its status colour, with a close mark that hides it.
class Chip : public PushButton
{
    Q_OBJECT
    Q_PROPERTY(bool closable READ isClosable WRITE setClosable)

public:
    explicit Chip(QWidget *parent = nullptr);

    bool isClosable() const { return m_closable; }
    ButtonStatus status() const { return m_status; }
    // Where the close mark is drawn and hit: 10 to 14 px square, 12 px in from the trailing edge.
    QRect closeButtonRect() const;

    QSize sizeHint() const override;

signals:
    void closedSignal();

public slots:
    void setStatus(FluentQt::ButtonStatus status);
    void setClosable(bool closable);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_closable = true;
    bool m_closePressed = false;
    ButtonStatus m_status = ButtonStatus::Information;
};

} // namespace FluentQt
