#pragma once

#include <QEasingCurve>
#include <QLayout>
#include <QList>

class QParallelAnimationGroup;
class QPropertyAnimation;
class QTimer;

namespace FluentQt {

// Places its items left to right and wraps them into rows; moves can be animated.
class FlowLayout : public QLayout
{
    Q_OBJECT
    Q_PROPERTY(int horizontalSpacing READ horizontalSpacing WRITE setHorizontalSpacing)
    Q_PROPERTY(int verticalSpacing READ verticalSpacing WRITE setVerticalSpacing)
    Q_PROPERTY(bool animationEnabled READ animationEnabled WRITE setAnimationEnabled)
    Q_PROPERTY(bool tight READ tight WRITE setTight)

public:
    explicit FlowLayout(QWidget *parent = nullptr, bool animationEnabled = false, bool tight = false);
    ~FlowLayout() override;

    int horizontalSpacing() const { return m_horizontalSpacing; }
    int verticalSpacing() const { return m_verticalSpacing; }
    bool animationEnabled() const { return m_animationEnabled; }
    bool tight() const { return m_tight; }
    int duration() const { return m_duration; }
    QEasingCurve::Type easing() const { return m_easing; }
    QList<QPropertyAnimation *> animations() const { return m_animations; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &rect) override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

public slots:
    void setHorizontalSpacing(int spacing);
    void setVerticalSpacing(int spacing);
    void setAnimationEnabled(bool enabled);
    void setTight(bool tight);
    void setAnimation(int durationMs, QEasingCurve::Type easing);
    void setAnimation(int durationMs);

protected:
    // Lays the items out in rect (or only measures when move is false); returns the height used.
    virtual int doLayout(const QRect &rect, bool move);
    // Skipped in tight mode: an item whose widget exists and is not visible.
    bool isSkipped(QLayoutItem *item) const;
    static QSize itemSize(QLayoutItem *item);
    // Moves one item to target, through its animation when there is one; true when an animation changed.
    bool placeItem(int index, QLayoutItem *item, const QRect &target);
    void restartAnimations();

    QList<QLayoutItem *> m_itemList;

private:
    void addWidgetAnimation(QLayoutItem *item, int index);
    void removeWidgetAnimation(QWidget *widget);

    QList<QPropertyAnimation *> m_animations;
    QParallelAnimationGroup *m_animationGroup = nullptr;
    QTimer *m_debounceTimer = nullptr;
    QWidget *m_watchedWidget = nullptr;
    int m_horizontalSpacing = 10;
    int m_verticalSpacing = 10;
    int m_duration = 300;
    QEasingCurve::Type m_easing = QEasingCurve::Linear;
    bool m_animationEnabled = false;
    bool m_tight = false;
};

} // namespace FluentQt
