#pragma once

#include <QList>
#include <QPointer>
#include <QStackedWidget>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace FluentQt {

// A page stack that fades: a later page fades in over the current one, an earlier page appears
// when the current one has faded out. Pages added through addWidget here get their opacity
// effect and fade; pages added through the plain QStackedWidget calls switch at once.
class OpacityAniStackedWidget : public QStackedWidget
{
    Q_OBJECT

public:
    explicit OpacityAniStackedWidget(QWidget *parent = nullptr);
    ~OpacityAniStackedWidget() override;

    // Adds the page with an opacity effect and a fade of the given length.
    int addWidget(QWidget *widget, int duration = 250);

    int nextIndex() const { return m_nextIndex; }
    QGraphicsOpacityEffect *opacityEffect(QWidget *page) const;
    QPropertyAnimation *opacityAnimation(QWidget *page) const;

public slots:
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget *widget);
    void onAnimationFinished();

private:
    struct PageFade
    {
        QPointer<QWidget> page;
        QPointer<QGraphicsOpacityEffect> effect;
        QPropertyAnimation *ani = nullptr;
    };

    qsizetype fadeIndexOf(const QWidget *page) const;
    void forgetRemovedPages();

    int m_nextIndex = 0;
    QList<PageFade> m_fades;
};

} // namespace FluentQt
