#pragma once

#include <QColor>
#include <QToolButton>

namespace FluentQt {

// The chevron at either end of an overlay scroll bar; it draws its glyph itself.
class ArrowButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
    Q_PROPERTY(QColor lightColor READ lightColor WRITE setLightColor)
    Q_PROPERTY(QColor darkColor READ darkColor WRITE setDarkColor)

public:
    // iconId is a FluentIcon id; 0 up, 119 left, 141 right, anything else down.
    ArrowButton(int iconId, QWidget *parent = nullptr);

    int iconId() const { return m_icon; }
    double opacity() const { return m_opacity; }
    QColor lightColor() const { return m_lightColor; }
    QColor darkColor() const { return m_darkColor; }

public slots:
    void setOpacity(double opacity);
    void setLightColor(const QColor &color);
    void setDarkColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_icon = 0;
    double m_opacity = 1.0;
    QColor m_lightColor{0, 0, 0, 114};
    QColor m_darkColor{255, 255, 255, 139};
};

// Opacity of the nearest "paintOpacity" up the parent chain, starting at the widget itself.
double inheritedPaintOpacity(const QWidget *widget);

} // namespace FluentQt
