#pragma once

#include <QColor>
#include <QWidget>

namespace FluentQt {

// A colour swatch; with alpha enabled a checkerboard shows through a translucent colour.
class ColorCard : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(bool alphaEnabled READ isAlphaEnabled WRITE setAlphaEnabled)

public:
    explicit ColorCard(const QColor &color, QWidget *parent = nullptr, bool alphaEnabled = false);

    QColor color() const { return m_color; }
    bool isAlphaEnabled() const { return m_alphaEnabled; }

public slots:
    void setColor(const QColor &color);
    void setAlphaEnabled(bool enabled);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    bool m_alphaEnabled = false;
};

} // namespace FluentQt
