#pragma once

#include <QColor>
#include <QWidget>

class QPropertyAnimation;

namespace FluentQt {

class ArrowButton;

// The rounded track behind an overlay scroll bar's handle, with an arrow at each end.
class ScrollBarGroove : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
    Q_PROPERTY(QColor lightBackgroundColor READ lightBackgroundColor WRITE setLightBackgroundColor)
    Q_PROPERTY(QColor darkBackgroundColor READ darkBackgroundColor WRITE setDarkBackgroundColor)

public:
    ScrollBarGroove(Qt::Orientation orientation, QWidget *parent = nullptr);

    Qt::Orientation orientation() const { return m_orientation; }
    double opacity() const { return m_opacity; }
    QColor lightBackgroundColor() const { return m_lightBackgroundColor; }
    QColor darkBackgroundColor() const { return m_darkBackgroundColor; }
    ArrowButton *upButton() const { return m_upButton; }
    ArrowButton *downButton() const { return m_downButton; }
    QPropertyAnimation *opacityAnimation() const { return m_opacityAnimation; }

public slots:
    void setOpacity(double opacity);
    void setLightBackgroundColor(const QColor &color);
    void setDarkBackgroundColor(const QColor &color);
    void fadeIn();
    void fadeOut();

signals:
    void opacityChanged(double opacity);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
    double m_opacity = 1.0;
    QColor m_lightBackgroundColor{252, 252, 252, 217};
    QColor m_darkBackgroundColor{44, 44, 44, 245};
    ArrowButton *m_upButton = nullptr;
    ArrowButton *m_downButton = nullptr;
    QPropertyAnimation *m_opacityAnimation = nullptr;
};

// Runs an opacity animation from the current value to the target, or sets it at once without one.
void fadeOpacity(QObject *target, QPropertyAnimation *animation, double current, double to);

} // namespace FluentQt
