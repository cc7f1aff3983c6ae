/*
 * Declares ToolTip. Its inner container, container layout, label, fade animation and shadow are
 * exposed as read-only properties so callers can restyle them, and the hide timer's state and
 * interval can be read. All of these parts are created in the constructor and parented to the tool
 * tip or its container, so the pointers stay valid for its lifetime.
 */
#pragma once

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>

namespace FluentQt {

// The library's rounded, shadowed tool tip window; it fades in and may hide after a duration.
class ToolTip : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(int duration READ duration WRITE setDuration)
    Q_PROPERTY(QFrame *container READ container)
    Q_PROPERTY(QHBoxLayout *containerLayout READ containerLayout)
    Q_PROPERTY(QLabel *label READ label)
    Q_PROPERTY(QPropertyAnimation *opacityAni READ opacityAni)
    Q_PROPERTY(QGraphicsDropShadowEffect *shadowEffect READ shadowEffect)

public:
    explicit ToolTip(QWidget *parent = nullptr);
    ToolTip(const QString &text, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    int duration() const { return m_duration; }
    // Milliseconds the tool tip stays after fading in; 0 or less keeps it up.
    void setDuration(int duration) { m_duration = duration; }
    QFrame *container() const { return m_container; }
    QHBoxLayout *containerLayout() const { return m_containerLayout; }
    QLabel *label() const { return m_label; }
    QPropertyAnimation *opacityAni() const { return m_opacityAni; }
    QGraphicsDropShadowEffect *shadowEffect() const { return m_shadowEffect; }
    // True from a show with positive duration until the timeout fires or the tip is hidden.
    bool isHideTimerActive() const { return m_timer.isActive(); }
    // After a show, this is the fade duration plus duration, e.g. 1150 ms with the defaults.
    int hideTimerInterval() const { return m_timer.interval(); }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QFrame *m_container = nullptr;
    QHBoxLayout *m_containerLayout = nullptr;
    QLabel *m_label = nullptr;
    QGraphicsDropShadowEffect *m_shadowEffect = nullptr;
    QPropertyAnimation *m_opacityAni = nullptr;
    // Single-shot; started only in showEvent and stopped on every show and hide.
    QTimer m_timer;
    // Read at show time, so a change takes effect at the next show.
    int m_duration = 1000;
};

} // namespace FluentQt
