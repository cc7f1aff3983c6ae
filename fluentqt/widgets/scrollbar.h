/*
 * Declares the overlay scroll bar, the mode that decides when its handle shows, and two helpers
 * that turn colours into style-sheet text. The bar keeps its own integer range, value and steps
 * and, once bound to a scroll area, mirrors the area's native bar of one orientation in both
 * directions. Its groove and handle are separate child widgets placed from that state, and every
 * colour comes in a light and a dark form.
 */
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

class QPropertyAnimation;

namespace FluentQt {

class ScrollBarGroove;
class ScrollBarHandle;

// Always keeps the handle visible; OnHover fades the bar's paint opacity to 0 while the pointer is
// outside.
enum class ScrollBarHandleDisplayMode { Always = 0, OnHover = 1 };

// "rgba(r, g, b, a)" with the alpha as a fraction with three decimals.
QString rgbaText(const QColor &color);
// The custom sheet of a bar for one theme.
QString scrollBarQss(const QColor &grooveColor, const QColor &handleColor);

// A thin overlay scroll bar laid over a scroll area; it mirrors the area's hidden native
// bar of the same orientation in both directions.
class ScrollBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int val READ value WRITE setValue)
    Q_PROPERTY(bool forceHidden READ isForceHidden WRITE setForceHidden)
    Q_PROPERTY(double paintOpacity READ paintOpacity WRITE setPaintOpacity)

public:
    // Starts vertical; bindScrollArea may still change the orientation.
    explicit ScrollBar(QWidget *parent = nullptr);

    // Binds once to the area's native bar of that orientation.
    void bindScrollArea(QAbstractScrollArea *area, Qt::Orientation orientation);

    Qt::Orientation orientation() const { return m_orientation; }
    int value() const { return m_value; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int pageStep() const { return m_pageStep; }
    int singleStep() const { return m_singleStep; }
    int arrowZone() const { return m_arrowZone; }
    bool isSliderDown() const { return m_isPressed; }
    bool isForceHidden() const { return m_forceHidden; }
    bool isBound() const { return m_bound; }
    double paintOpacity() const { return m_paintOpacity; }
    ScrollBarHandleDisplayMode handleDisplayMode() const { return m_handleDisplayMode; }
    QAbstractScrollArea *area() const { return m_area; }
    QScrollBar *partner() const { return m_partner; }
    ScrollBarGroove *groove() const { return m_groove; }
    ScrollBarHandle *handle() const { return m_handle; }

    // Pixel length before the 30-pixel minimum that handleRect and slideLength apply.
    int handleLength() const;
    int slideLength() const;
    // In this widget's coordinates, between the arrow zones.
    QRect handleRect() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void setValue(int value);
    void setMinimum(int minimum);
    void setMaximum(int maximum);
    void setRange(int minimum, int maximum);
    void setPageStep(int step);
    void setSingleStep(int step);
    void setSliderDown(bool down);
    void setHandleDisplayMode(FluentQt::ScrollBarHandleDisplayMode mode);
    void setForceHidden(bool hidden);
    void setPaintOpacity(double opacity);
    void setHandleColor(const QColor &light, const QColor &dark);
    void setArrowColor(const QColor &light, const QColor &dark);
    void setGrooveColor(const QColor &light, const QColor &dark);
    void expand();
    void collapse();

signals:
    void rangeChanged(int minimum, int maximum);
    void valueChanged(int value);
    void sliderPressed();
    void sliderReleased();
    void sliderMoved();

protected:
    // The public constructor passes Qt::Vertical here.
    ScrollBar(Qt::Orientation orientation, QWidget *parent);

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    int clamped(int value) const;
    // Stores an already clamped value; emits and repaints only on a change.
    void applyValue(int value);

private:
    void setUp();
    void onNativeValueChanged(int value);
    void fitToArea(const QSize &size);
    void updateVisibility();
    void adjustHandle();
    void setExpanded(bool expanded);
    void fadePaintOpacity(double opacity);
    void updateStyleSheet();
    int axisLength() const;

    // Overwritten by bindScrollArea.
    Qt::Orientation m_orientation = Qt::Vertical;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_value = 0;
    // Used until binding, then copied from the native bar.
    int m_pageStep = 50;
    int m_singleStep = 1;
    // Pixels kept at each end for the arrows; a press there steps a page, and the handle travels
    // only between them.
    int m_arrowZone = 14;
    bool m_isPressed = false;
    // Last pointer position during a drag; each move is measured from it.
    QPoint m_dragPos;
    ScrollBarHandleDisplayMode m_handleDisplayMode = ScrollBarHandleDisplayMode::Always;
    bool m_forceHidden = false;
    // Set by the first bindScrollArea call with a non-null area, whether or not a native bar was
    // found.
    bool m_bound = false;
    // Read by the delayed hover timers to tell whether the pointer is still over the bar.
    bool m_isEnter = false;
    // Animated by m_paintOpacityAnimation and kept within 0..1.
    double m_paintOpacity = 1.0;
    // Each colour has a light and a dark variant, one per theme sheet.
    QColor m_lightHandleColor{0, 0, 0, 114};
    QColor m_darkHandleColor{255, 255, 255, 139};
    QColor m_lightArrowColor{0, 0, 0, 114};
    QColor m_darkArrowColor{255, 255, 255, 139};
    QColor m_lightGrooveColor{252, 252, 252, 217};
    QColor m_darkGrooveColor{44, 44, 44, 245};
    ScrollBarGroove *m_groove = nullptr;
    ScrollBarHandle *m_handle = nullptr;
    // Guarded pointers become null once the area or its native bar is destroyed, which eventFilter
    // and fitToArea check.
    QPointer<QAbstractScrollArea> m_area;
    QPointer<QScrollBar> m_partner;
    QPropertyAnimation *m_paintOpacityAnimation = nullptr;
};

} // namespace FluentQt
