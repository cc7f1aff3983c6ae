#pragma once

#include "fluentqt/widgets/transparenttoolbutton.h"

namespace FluentQt {

// A caption button of the title bar: minimize, maximize, restore or close.
class TitleBarToolButton : public TransparentToolButton
{
    Q_OBJECT

public:
    enum Kind { Minimize = 0, Maximize = 1, Restore = 2, Close = 3 };

    explicit TitleBarToolButton(int kind, QWidget *parent = nullptr);

    int kind() const { return m_kind; }
    // Repaints when the kind changes.
    void setKind(int kind);
    // The background for the present hover and press state in the effective theme.
    QColor backgroundColor() const;
    QColor iconColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_kind = Minimize;
};

} // namespace FluentQt
