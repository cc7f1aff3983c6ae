/*
 * Declares a check box that keeps QCheckBox behaviour but takes separate light and dark colours
 * for its text and checked fill. Each colour is exposed as a Q_PROPERTY with a setter slot, plus
 * paired setters that set both themes at once. Pressed and hover flags are readable properties
 * updated by the overridden mouse events. Painting derives the indicator colours from
 * interactionState, and indicatorRect gives the box geometry.
 */
#pragma once

#include <QCheckBox>
#include <QColor>

namespace FluentQt {

// Qt's check box logic with the library's own indicator and text painting.
class CheckBox : public QCheckBox
{
    Q_OBJECT
    Q_PROPERTY(QColor lightTextColor READ lightTextColor WRITE setLightTextColor)
    Q_PROPERTY(QColor darkTextColor READ darkTextColor WRITE setDarkTextColor)
    Q_PROPERTY(QColor lightCheckedColor READ lightCheckedColor WRITE setLightCheckedColor)
    Q_PROPERTY(QColor darkCheckedColor READ darkCheckedColor WRITE setDarkCheckedColor)
    Q_PROPERTY(bool isPressed READ isPressed)
    Q_PROPERTY(bool isHover READ isHover)

public:
    explicit CheckBox(QWidget *parent = nullptr);
    explicit CheckBox(const QString &text, QWidget *parent = nullptr);

    QColor lightTextColor() const { return m_lightTextColor; }
    QColor darkTextColor() const { return m_darkTextColor; }
    QColor lightCheckedColor() const { return m_lightCheckedColor; }
    QColor darkCheckedColor() const { return m_darkCheckedColor; }
    bool isPressed() const { return m_isPressed; }
    bool isHover() const { return m_isHover; }

    // The interaction state 0..7 both colour tables are indexed by.
    int interactionState() const;
    // Fill colour for the current theme and interaction state; checked states draw on the user
    // colour or the accent.
    QColor fillColor() const;
    // In the checked states this returns the same value as fillColor.
    QColor borderColor() const;
    // An 18x18 box at x = 1, centred in the widget's height; text is drawn from x = 28.
    QRect indicatorRect() const;

public slots:
    void setLightTextColor(const QColor &color);
    void setDarkTextColor(const QColor &color);
    void setLightCheckedColor(const QColor &color);
    void setDarkCheckedColor(const QColor &color);
    void setCheckedColor(const QColor &light, const QColor &dark);
    void setTextColor(const QColor &light, const QColor &dark);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Sends the two text colours to the style sheet helper as light and dark rules and then
    // repaints.
    void applyTextColorSheets();

    bool m_isPressed = false;
    bool m_isHover = false;
    // Left as default, invalid QColor values until set, which makes fillColor fall back to
    // accent-based colours.
    QColor m_lightCheckedColor;
    QColor m_darkCheckedColor;
    // Black text for the light theme and white for the dark theme until changed.
    QColor m_lightTextColor{0, 0, 0, 255};
    QColor m_darkTextColor{255, 255, 255, 255};
};

} // namespace FluentQt
