#pragma once

#include "fluentqt/window/popupaniinfo.h"

#include <QEasingCurve>
#include <QList>
#include <QPointer>
#include <QStackedWidget>

class QPropertyAnimation;

namespace FluentQt {

// A page stack whose pages slide in by an offset of their own (or slide the current page out).
// Pages added through the plain QStackedWidget calls have no slide and switch at once.
class PopUpAniStackedWidget : public QStackedWidget
{
    Q_OBJECT
    Q_PROPERTY(bool animationEnabled READ isAnimationEnabled WRITE setAnimationEnabled)

public:
    explicit PopUpAniStackedWidget(QWidget *parent = nullptr);
    ~PopUpAniStackedWidget() override;

    int addWidget(QWidget *widget, int deltaX = 0, int deltaY = 76);
    void removeWidget(QWidget *widget);

    bool isAnimationEnabled() const { return m_animationEnabled; }
    // The index that becomes current when the running slide ends; -1 when none.
    int nextIndex() const;
    QPropertyAnimation *currentAni() const { return m_currentAni; }
    // The slide record of a page; null for a page without one.
    const PopUpAniInfo *aniInfo(QWidget *widget) const;
    qsizetype aniInfoCount() const { return m_aniInfos.size(); }

public slots:
    void setAnimationEnabled(bool enabled);
    void setCurrentIndex(int index, bool needPopOut = false, bool showNextWidgetDirectly = true, int duration = 250,
                         QEasingCurve::Type easingCurve = QEasingCurve::OutQuad);
    void setCurrentWidget(QWidget *widget, bool needPopOut = false, bool showNextWidgetDirectly = true,
                          int duration = 250, QEasingCurve::Type easingCurve = QEasingCurve::OutQuad);
    void onAnimationFinished();

signals:
    void aniFinished();
    void aniStart();

private:
    qsizetype recordIndexOf(const QWidget *widget) const;
    void dropRecord(qsizetype at);
    void forgetRemovedPages();

    QList<PopUpAniInfo> m_aniInfos;
    bool m_animationEnabled = true;
    // Kept by page, not index: pages come and go while a slide runs.
    QPointer<QWidget> m_nextWidget;
    // The page that should be current while the slide runs; when something else switched the
    // stack meanwhile, the end of the slide leaves that choice alone.
    QPointer<QWidget> m_expectedCurrent;
    QPropertyAnimation *m_currentAni = nullptr;
};

} // namespace FluentQt
