#pragma once

#include <QStackedWidget>

class QEasingCurve;
class QGraphicsOpacityEffect;
class QLabel;
class QParallelAnimationGroup;
class QPropertyAnimation;

namespace FluentQt {

// A page stack whose change runs on pictures of the pages; the real page becomes current when
// the transition ends. The base class switches at once; subclasses build the animations.
class TransitionStackedWidget : public QStackedWidget
{
    Q_OBJECT
    Q_PROPERTY(bool animationEnabled READ isAnimationEnabled WRITE setAnimationEnabled)

public:
    explicit TransitionStackedWidget(QWidget *parent = nullptr);

    bool isAnimationEnabled() const { return m_animationEnabled; }
    int nextIndex() const { return m_nextIndex; }
    QParallelAnimationGroup *aniGroup() const { return m_aniGroup; }
    QLabel *currentSnapshot() const { return m_currentSnapshot; }
    QLabel *nextSnapshot() const { return m_nextSnapshot; }

public slots:
    void setAnimationEnabled(bool enabled);
    void setCurrentIndex(int index, int duration = -1, bool isBack = false);
    void setCurrentWidget(QWidget *widget, int duration = -1, bool isBack = false);
    void onAnimationFinished();

signals:
    void aniFinished();
    void aniStart();

protected:
    virtual void startTransition(int index, int duration, bool isBack);

    // The page drawn into the label, which then covers the stack.
    void snapshotInto(QWidget *page, QLabel *label);
    QPropertyAnimation *geometryAnimation(QWidget *target, int duration, const QRect &from, const QRect &to,
                                          const QEasingCurve &curve);
    QPropertyAnimation *opacityAnimation(QObject *target, int duration, double from, double to);
    QPropertyAnimation *posAnimation(QWidget *target, int duration, const QPoint &from, const QPoint &to,
                                     const QEasingCurve &curve);
    static QGraphicsOpacityEffect *effectOf(QLabel *label);

private:
    QParallelAnimationGroup *m_aniGroup = nullptr;
    QLabel *m_currentSnapshot = nullptr;
    QLabel *m_nextSnapshot = nullptr;
    int m_nextIndex = -1;
    bool m_animationEnabled = true;
};

} // namespace FluentQt
