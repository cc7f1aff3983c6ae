/*
 * Declares the radio button with separate text and indicator colours for light and dark themes,
 * each settable alone or as a pair, plus the indicator centre; the setters schedule a repaint.
 */
#pragma once

#include <QColor>
#include <QPoint>
#include <QRadioButton>

namespace FluentQt {

// Qt's radio button logic with the library's own indicator and text painting.
class RadioButton : public QRadioButton
{
    Q_OBJECT
    Q_PROPERTY(QColor lightTextColor READ lightTextColor WRITE setLightTextColor)
    Q_PROPERTY(QColor darkTextColor READ darkTextColor WRITE setDarkTextColor)
    Q_PROPERTY(QColor lightIndicatorColor READ lightIndicatorColor WRITE setLightIndicatorColor)
    Q_PROPERTY(QColor darkIndicatorColor READ darkIndicatorColor WRITE setDarkIndicatorColor)
    Q_PROPERTY(QPoint indicatorPos READ indicatorPos WRITE setIndicatorPos)
    Q_PROPERTY(bool isHover READ isHover)

public:
    explicit RadioButton(QWidget *parent = nullptr);
    explicit RadioButton(const QString &text, QWidget *parent = nullptr);

    QColor lightTextColor() const { return m_lightTextColor; }
    QColor darkTextColor() const { return m_darkTextColor; }
    QColor lightIndicatorColor() const { return m_lightIndicatorColor; }
    QColor darkIndicatorColor() const { return m_darkIndicatorColor; }
    QPoint indicatorPos() const { return m_indicatorPos; }
    bool isHover() const { return m_isHover; }

public slots:
    void setLightTextColor(const QColor &color);
    void setDarkTextColor(const QColor &color);
    void setLightIndicatorColor(const QColor &color);
    void setDarkIndicatorColor(const QColor &color);
    void setTextColor(const QColor &light, const QColor &dark);
    void setIndicatorColor(const QColor &light, const QColor &dark);
    void setIndicatorPos(const QPoint &pos);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void drawCircle(QPainter *painter, double radius, double thickness, const QColor &ring, const QColor &inner) const;

    QColor m_lightTextColor{0, 0, 0, 255};
    QColor m_darkTextColor{255, 255, 255, 255};
    // Start as invalid QColor values; paintEvent hands both to customColorOrAccent when the button
    // is checked and enabled.
    QColor m_lightIndicatorColor;
    QColor m_darkIndicatorColor;
    // Centre of the 10-pixel-radius indicator in widget coordinates; moving it does not move the
    // text, which stays at x = 29.
    QPoint m_indicatorPos{11, 12};
    // Maintained by enterEvent and leaveEvent; paintEvent uses it to choose the hover looks.
    bool m_isHover = false;
};

} // namespace FluentQt
