#pragma once

#include "fluentqt/foundation/fluenticon.h"

#include <QToolButton>

namespace FluentQt {

// The arrow button that floats over the top or bottom edge of a picker column.
class ScrollButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(FluentQt::FluentIcon fluentIcon READ fluentIcon WRITE setFluentIcon)
    Q_PROPERTY(bool isPressed READ isPressed)

public:
    explicit ScrollButton(FluentIcon icon, QWidget *parent = nullptr);

    FluentIcon fluentIcon() const { return m_icon; }
    bool isPressed() const { return m_isPressed; }

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void setFluentIcon(FluentQt::FluentIcon icon);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FluentIcon m_icon;
    bool m_isPressed = false;
};

} // namespace FluentQt
