#pragma once

#include <QWidget>

namespace FluentQt {

// The base of every navigation item: route key, compact or expanded width, selection, hover and
// press tracking. Items paint themselves; c below is 255 in the dark theme and 0 in the light.
class NavigationWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString routeKey READ routeKey WRITE setRouteKey)
    Q_PROPERTY(bool compacted READ isCompacted WRITE setCompacted)
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected)
    Q_PROPERTY(bool aboutSelected READ isAboutSelected WRITE setAboutSelected)

public:
    static constexpr int compactWidth = 40;
    static constexpr int expandedWidth = 312;

    explicit NavigationWidget(bool isSelectable, QWidget *parent = nullptr);

    QString routeKey() const { return m_routeKey; }
    bool isSelectable() const { return m_isSelectable; }
    bool isCompacted() const { return m_isCompacted; }
    bool isSelected() const { return m_isSelected; }
    bool isAboutSelected() const { return m_isAboutSelected; }
    bool isPressed() const { return m_isPressed; }
    bool isEnter() const { return m_isEnter; }

    QSize sizeHint() const override;

public slots:
    void setRouteKey(const QString &routeKey) { m_routeKey = routeKey; }
    virtual void setCompacted(bool compacted);
    virtual void setSelected(bool selected);
    virtual void setAboutSelected(bool selected);

signals:
    void clicked(bool triggeredByUser = true);
    void selectedChanged(bool selected);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

    // The grey of the effective theme: (c, c, c, alpha).
    static QColor themeGrey(int alpha);
    // The rounded hover background of tool buttons and avatar items.
    void paintHoverBackground(QPainter *painter) const;

    void setPressed(bool pressed) { m_isPressed = pressed; }
    void setEnter(bool enter) { m_isEnter = enter; }
    // Stores the flag without the resizing and repaint of setCompacted.
    void storeCompacted(bool compacted) { m_isCompacted = compacted; }

private:
    QString m_routeKey;
    bool m_isSelectable = false;
    bool m_isCompacted = true;
    bool m_isSelected = false;
    bool m_isAboutSelected = false;
    bool m_isPressed = false;
    bool m_isEnter = false;
};

} // namespace FluentQt
