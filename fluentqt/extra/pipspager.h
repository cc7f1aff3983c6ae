/*
 * Declares the pips pager. Its state is the page count, the visible window size, the current index
 * and a fractional scroll offset, and every setter brings the dots, container and arrows back in
 * line with them. pipScrollOffset is a writable property so that scrollAnimation can drive it,
 * while pipContainer, scrollAnimation and the button getters expose the internal widgets.
 */
#pragma once

#include "fluentqt/extra/pipsscrollbuttondisplaymode.h"

#include <QList>
#include <QWidget>

class QBoxLayout;
class QPropertyAnimation;
class QToolButton;

namespace FluentQt {

// A row of page dots of which at most visibleNumber show, in a window that slides to keep the
// current page near its middle; optional arrows page back and forth.
class PipsPager : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int pageNumber READ pageNumber WRITE setPageNumber NOTIFY pageNumberChanged)
    Q_PROPERTY(int visibleNumber READ visibleNumber WRITE setVisibleNumber NOTIFY visibleNumberChanged)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation NOTIFY orientationChanged)
    Q_PROPERTY(FluentQt::PipsScrollButtonDisplayMode previousButtonDisplayMode READ previousButtonDisplayMode
                   WRITE setPreviousButtonDisplayMode)
    Q_PROPERTY(FluentQt::PipsScrollButtonDisplayMode nextButtonDisplayMode READ nextButtonDisplayMode
                   WRITE setNextButtonDisplayMode)
    Q_PROPERTY(qreal pipScrollOffset READ pipScrollOffset WRITE setPipScrollOffset)
    Q_PROPERTY(bool isHover READ isHover)
    Q_PROPERTY(QWidget *pipContainer READ pipContainer)
    Q_PROPERTY(QPropertyAnimation *scrollAnimation READ scrollAnimation)

public:
    explicit PipsPager(QWidget *parent = nullptr);
    PipsPager(Qt::Orientation orientation, QWidget *parent = nullptr);

    int pageNumber() const { return m_pageNumber; }
    int visibleNumber() const { return m_visibleNumber; }
    int currentIndex() const { return m_currentIndex; }
    Qt::Orientation orientation() const { return m_orientation; }
    PipsScrollButtonDisplayMode previousButtonDisplayMode() const { return m_previousMode; }
    PipsScrollButtonDisplayMode nextButtonDisplayMode() const { return m_nextMode; }
    qreal pipScrollOffset() const { return m_pipScrollOffset; }
    bool isHover() const { return m_isHover; }
    QWidget *pipContainer() const { return m_pipContainer; }
    QPropertyAnimation *scrollAnimation() const { return m_scrollAnimation; }
    // Returns a copy of the list; setPageNumber replaces every dot, so pointers taken before a
    // page-count change go stale.
    QList<QToolButton *> dots() const { return m_dots; }
    QToolButton *previousButton() const { return m_previousButton; }
    QToolButton *nextButton() const { return m_nextButton; }

    QSize sizeHint() const override;

signals:
    void pageNumberChanged(int pageNumber);
    void visibleNumberChanged(int visibleNumber);
    void currentIndexChanged(int index);
    void orientationChanged(Qt::Orientation orientation);

public slots:
    void setPageNumber(int pageNumber);
    void setVisibleNumber(int visibleNumber);
    void setCurrentIndex(int index);
    // Public so the animation can write it; it moves the dots but leaves currentIndex alone.
    void setPipScrollOffset(qreal offset);
    void setOrientation(Qt::Orientation orientation);
    void setPreviousButtonDisplayMode(FluentQt::PipsScrollButtonDisplayMode mode);
    void setNextButtonDisplayMode(FluentQt::PipsScrollButtonDisplayMode mode);
    void scrollNext();
    void scrollPrevious();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // Gives the first dot of the window that centres index, clamped to the row; it returns 0 for
    // an empty pager or a negative index.
    int targetOffset(int index) const;
    void placeDots();
    void updateDotVisibility();
    void updateDotState();
    void updateContainerSize();
    void updateOrientation();
    void updateArrowVisibility();
    // Jumps to the offset of the current page without sliding.
    void applyOffsetNow();

    Qt::Orientation m_orientation = Qt::Horizontal;
    int m_pageNumber = 0;
    // Kept at 1 or more by setVisibleNumber.
    int m_visibleNumber = 5;
    // -1 exactly when there are no pages, otherwise between 0 and pageNumber - 1.
    int m_currentIndex = -1;
    // Index of the dot at the container's leading edge, in dot units; fractional while a slide
    // runs.
    qreal m_pipScrollOffset = 0;
    // Set on enter and cleared on leave; it only matters for arrows in OnHover mode.
    bool m_isHover = false;
    // Both arrows start hidden until a mode other than Never is set.
    PipsScrollButtonDisplayMode m_previousMode = PipsScrollButtonDisplayMode::Never;
    PipsScrollButtonDisplayMode m_nextMode = PipsScrollButtonDisplayMode::Never;
    QBoxLayout *m_layout = nullptr;
    QWidget *m_pipContainer = nullptr;
    QToolButton *m_previousButton = nullptr;
    QToolButton *m_nextButton = nullptr;
    // One button per page, in page order, so a dot's position in the list is its page index.
    QList<QToolButton *> m_dots;
    QPropertyAnimation *m_scrollAnimation = nullptr;
};

} // namespace FluentQt
