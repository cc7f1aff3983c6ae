/*
 * Declares a framed panel that keeps hover, press, selection and click-enable flags and exposes
 * the radius and selection as properties. Four virtual getters let a subclass choose the
 * background colour of each state. Mouse and enter/leave handlers are overridden next to a private
 * setter that takes the hover and pressed flags together, and selection changes are announced
 * through selectedChanged.
 */
#pragma once

#include <QColor>
#include <QFrame>

namespace FluentQt {

// A rounded panel with a hairline border; clickable once clicks are enabled, optionally selected.
class CardWidget : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(int borderRadius READ borderRadius WRITE setBorderRadius)
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected NOTIFY selectedChanged)

public:
    explicit CardWidget(QWidget *parent = nullptr);

    int borderRadius() const { return m_borderRadius; }
    bool isSelected() const { return m_selected; }
    bool isHover() const { return m_isHover; }
    bool isPressed() const { return m_isPressed; }
    bool isClickEnabled() const { return m_clickEnabled; }
    void setClickEnabled(bool enabled);

    // Virtual, so a subclass can replace the background colour of each state on its own.
    virtual QColor normalBackgroundColor() const;
    virtual QColor hoverBackgroundColor() const;
    virtual QColor pressedBackgroundColor() const;
    virtual QColor selectedBackgroundColor() const;

public slots:
    void setBorderRadius(int radius);
    void setSelected(bool selected);

signals:
    void clicked();
    void selectedChanged(bool selected);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // The plain panel face of the simple cards: no hover, press or selection.
    void paintSimpleCard();

private:
    // Takes both flags in one call, so hover and press change together.
    void setHoverPressed(bool hover, bool pressed);

    bool m_isHover = false;
    bool m_isPressed = false;
    bool m_selected = false;
    // A new card starts with a 5 px radius until setBorderRadius changes it.
    int m_borderRadius = 5;
    // Off by default, so a new card is not clickable until setClickEnabled(true) is called.
    bool m_clickEnabled = false;
};

} // namespace FluentQt
