#pragma once

#include <QIcon>
#include <QPushButton>

namespace FluentQt {

// The library's push button: the template draws the face and text, the button paints its own icon.
class PushButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QIcon icon READ icon WRITE setIcon)
    Q_PROPERTY(bool isPressed READ isPressed)
    Q_PROPERTY(bool isHover READ isHover)

public:
    explicit PushButton(QWidget *parent = nullptr);
    explicit PushButton(const QString &text, QWidget *parent = nullptr);
    PushButton(const QIcon &icon, const QString &text, QWidget *parent = nullptr);

    QIcon icon() const { return m_icon; }
    bool isPressed() const { return m_isPressed; }
    bool isHover() const { return m_isHover; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    virtual void drawIcon(QPainter *painter, const QRectF &rect);
    // Where paintEvent puts the icon: 12 px inside a hint-wide block centred in the button.
    QRect iconRect() const;

public slots:
    virtual void setIcon(const QIcon &icon);

protected:
    // Cursor, sizes, font and the style name; every constructor runs it with its own name.
    void setUpPushButton(const QString &styleName);
    // The icon member and "hasIcon", then re-polish so the template's padding follows.
    void storeIconAndRepolish(const QIcon &icon);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;
    bool m_isPressed = false;
    bool m_isHover = false;
};

} // namespace FluentQt
