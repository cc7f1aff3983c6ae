#pragma once

#include "fluentqt/extra/teachingtiptailposition.h"

#include <QWidget>

class QPropertyAnimation;

namespace FluentQt {

class TeachingTipView;

// A bubble whose tail points at a target widget; it places itself against the target and the
// screen, fades out after its duration (a negative duration keeps it) or when its view asks.
class TeachingTip : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int duration READ duration WRITE setDuration)

public:
    TeachingTip(QWidget *view, QWidget *target, int duration = 1000,
                TeachingTipTailPosition tailPosition = TeachingTipTailPosition::Bottom, QWidget *parent = nullptr,
                bool isDeleteOnClose = true);

    // A tip for the view, shown against the target at once.
    static TeachingTip *make(QWidget *view, QWidget *target, int duration = 1000,
                             TeachingTipTailPosition tailPosition = TeachingTipTailPosition::Bottom,
                             QWidget *parent = nullptr, bool isDeleteOnClose = true);

    QWidget *view() const { return m_view; }
    QWidget *target() const { return m_target; }
    QWidget *bubble() const { return m_bubble; }
    int duration() const { return m_duration; }
    TeachingTipTailPosition tailPosition() const { return m_tailPosition; }
    QPropertyAnimation *opacityAnimation() const { return m_opacityAni; }
    // Where reposition() puts the tip now.
    QPoint targetPosition() const;

signals:
    void closed();

public slots:
    void setDuration(int durationMs);
    void setTailPosition(FluentQt::TeachingTipTailPosition position);
    void reposition();
    void fadeOut();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *m_view = nullptr;
    QWidget *m_target = nullptr;
    QWidget *m_bubble = nullptr;
    int m_duration = 1000;
    TeachingTipTailPosition m_tailPosition = TeachingTipTailPosition::Bottom;
    QPropertyAnimation *m_opacityAni = nullptr;
    bool m_isDeleteOnClose = true;
    bool m_closeHandled = false;
};

} // namespace FluentQt
