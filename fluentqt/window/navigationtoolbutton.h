#pragma once

#include "fluentqt/window/navigationwidget.h"

#include <QIcon>

namespace FluentQt {

// An icon-only navigation button (the panel's menu and return buttons); never selected.
class NavigationToolButton : public NavigationWidget
{
    Q_OBJECT

public:
    explicit NavigationToolButton(const QIcon &icon, QWidget *parent = nullptr);

    QIcon icon() const { return m_icon; }

public slots:
    void setIcon(const QIcon &icon);
    void setCompacted(bool compacted) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;
};

} // namespace FluentQt
