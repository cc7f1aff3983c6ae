/*
 * Declares the overlay scroll bar handle, whose opacity and per-theme colours are Qt properties,
 * so the opacity can be animated by name.
 */
#pragma once

#include <QColor>
#include <QWidget>

class QPropertyAnimation;

namespace FluentQt {

// The thin pill that shows an overlay scroll bar's position.
class ScrollBarHandle : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
    Q_PROPERTY(QColor lightColor READ lightColor WRITE setLightColor)
    Q_PROPERTY(QColor darkColor READ darkColor WRITE setDarkColor)

public:
    ScrollBarHandle(Qt::Orientation orientation, QWidget *parent = nullptr);

    Qt::Orientation orientation() const { return m_orientation; }
    double opacity() const { return m_opacity; }
    QColor lightColor() const { return m_lightColor; }
    QColor darkColor() const { return m_darkColor; }

public slots:
    void setOpacity(double opacity);
    void setLightColor(const QColor &color);
    void setDarkColor(const QColor &color);
    void fadeIn();
    void fadeOut();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
    // Starts fully opaque and the constructor leaves it so; only fadeOut or setOpacity hides a new
    // handle.
    double m_opacity = 1.0;
    // Translucent black for the light theme, translucent white for dark; paintEvent picks one on
    // each repaint from the effective theme.
    QColor m_lightColor{0, 0, 0, 114};
    QColor m_darkColor{255, 255, 255, 139};
    QPropertyAnimation *m_opacityAnimation = nullptr;
};

} // namespace FluentQt
