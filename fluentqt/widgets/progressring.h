#pragma once

#include "fluentqt/widgets/progressbar.h"

namespace FluentQt {

// The determinate progress drawn as a clockwise arc from twelve o'clock, with an optional text.
class ProgressRing : public ProgressBar
{
    Q_OBJECT
    Q_PROPERTY(int strokeWidth READ strokeWidth WRITE setStrokeWidth)

public:
    explicit ProgressRing(QWidget *parent = nullptr, bool useAni = true);

    int strokeWidth() const { return m_strokeWidth; }
    QSize sizeHint() const override;
    // The format with %m, %v and %p filled in; empty for an empty range.
    QString ringText() const;

public slots:
    void setStrokeWidth(int width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_strokeWidth = 6;
};

// The arc rectangle both rings draw in, inset by half the stroke.
QRectF progressRingArcRect(const QWidget *ring, int strokeWidth);

} // namespace FluentQt
