#pragma once

#include "fluentqt/window/navigationwidget.h"

namespace FluentQt {

// A grey section caption of the panel, hidden while the panel is compact.
class NavigationItemHeader : public NavigationWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit NavigationItemHeader(const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }

public slots:
    void setText(const QString &text);
    void setCompacted(bool compacted) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

} // namespace FluentQt
