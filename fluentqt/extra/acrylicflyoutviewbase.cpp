/*
 * Holds the acrylic painting that AcrylicFlyoutView and AcrylicFlyoutViewBase share, and the
 * second of those two classes. Each view owns a brush from makeFlyoutAcrylicBrush and, in
 * paintEvent, hands it with its clipPath to paintAcrylicFlyoutView, which sets the brush's colours
 * for the current theme and then draws the border over it.
 */
#include "fluentqt/extra/acrylicflyoutviewbase.h"

#include "fluentqt/foundation/acrylicbrush.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/painttheme.h"

#include <QPainter>

namespace FluentQt {

std::unique_ptr<AcrylicBrush> makeFlyoutAcrylicBrush(QWidget *view)
{
    return std::make_unique<AcrylicBrush>(view, 30, QColor(242, 242, 242, 150), QColor(255, 255, 255, 10), 0.03);
}

QPainterPath acrylicFlyoutClipPath(const QWidget *view)
{
    QPainterPath path;
    // Inset 1 px on each side with 8 px corners, the same shape the outline is drawn on; a 200 x
    // 100 view gives a path from (1,1) to (199,99).
    path.addRoundedRect(QRectF(view->rect()).adjusted(1, 1, -1, -1), 8, 8);
    return path;
}

void paintAcrylicFlyoutView(QWidget *view, AcrylicBrush *brush, const QPainterPath &clip)
{
    QPainter painter(view);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const bool dark = isDarkThemeNow();
    // A null brush skips only the fill; the outline below is still drawn.
    if (brush) {
        // Tint and luminosity are overwritten here on every paint, so colours set through
        // acrylicBrush() between paints are lost.
        brush->setTintColor(dark ? QColor(32, 32, 32, 200) : QColor(255, 255, 255, 180));
        brush->setLuminosityColor(dark ? QColor(0, 0, 0, 0) : QColor(255, 255, 255, 0));
        brush->setClipPath(clip);
        brush->paint(&painter);
    }
    // No fill, so the rounded rectangle is only stroked over the acrylic.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(dark ? QColor(QStringLiteral("#474747")) : QColor(QStringLiteral("#d8d8d8")), 1));
    painter.drawRoundedRect(QRectF(view->rect()).adjusted(1, 1, -1, -1), 8, 8);
}

AcrylicFlyoutViewBase::AcrylicFlyoutViewBase(QWidget *parent)
    : FlyoutViewBase(parent)
    , m_acrylicBrush(makeFlyoutAcrylicBrush(this))
{
    setStyleName(this, QStringLiteral("AcrylicFlyoutViewBase"));
}

AcrylicFlyoutViewBase::~AcrylicFlyoutViewBase() = default;

QPainterPath AcrylicFlyoutViewBase::clipPath() const
{
    return acrylicFlyoutClipPath(this);
}

void AcrylicFlyoutViewBase::paintEvent(QPaintEvent *)
{
    paintAcrylicFlyoutView(this, m_acrylicBrush.get(), clipPath());
}

} // namespace FluentQt

#include "moc_acrylicflyoutviewbase.cpp"
