#pragma once

#include <QIcon>
#include <QToolButton>

namespace FluentQt {

// The library's tool button: the template draws the face, the button paints its own icon centred.
class ToolButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QIcon icon READ icon WRITE setIcon)
    Q_PROPERTY(bool isPressed READ isPressed)
    Q_PROPERTY(bool isHover READ isHover)

public:
    explicit ToolButton(QWidget *parent = nullptr);
    explicit ToolButton(const QIcon &icon, QWidget *parent = nullptr);

    QIcon icon() const { return m_icon; }
    bool isPressed() const { return m_isPressed; }
    bool isHover() const { return m_isHover; }

    virtual void drawIcon(QPainter *painter, const QRectF &rect);
    QRect iconRect() const;

public slots:
    virtual void setIcon(const QIcon &icon);

protected:
    void setUpToolButton(const QString &styleName);
    // Drops the pressed and hover flags, for a button whose release or leave never arrives.
    void clearPressAndHover();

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
