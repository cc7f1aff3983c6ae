/*
 * Gives FlyoutView an acrylic background by owning a brush from makeFlyoutAcrylicBrush and passing
 * all painting to the shared helper paintAcrylicFlyoutView. Each paint asks the virtual clipPath
 * for the area again, so a subclass can reshape where the acrylic goes without overriding
 * paintEvent.
 */
#include "fluentqt/extra/acrylicflyoutview.h"

#include "fluentqt/extra/acrylicflyoutviewbase.h"
#include "fluentqt/foundation/acrylicbrush.h"
#include "fluentqt/foundation/stylesheet.h"

namespace FluentQt {

AcrylicFlyoutView::AcrylicFlyoutView(QWidget *parent)
    : FlyoutView(parent)
    , m_acrylicBrush(makeFlyoutAcrylicBrush(this))
{
    setStyleName(this, QStringLiteral("AcrylicFlyoutView"));
}

AcrylicFlyoutView::AcrylicFlyoutView(const QString &title, const QString &content, const QIcon &icon,
                                     const QImage &image, bool isClosable, QWidget *parent)
    : FlyoutView(title, content, icon, image, isClosable, parent)
    , m_acrylicBrush(makeFlyoutAcrylicBrush(this))
{
    setStyleName(this, QStringLiteral("AcrylicFlyoutView"));
}

// Defined here, where AcrylicBrush is a complete type, because the unique_ptr member needs that to
// delete the brush.
AcrylicFlyoutView::~AcrylicFlyoutView() = default;

QPainterPath AcrylicFlyoutView::clipPath() const
{
    return acrylicFlyoutClipPath(this);
}

void AcrylicFlyoutView::paintEvent(QPaintEvent *)
{
    paintAcrylicFlyoutView(this, m_acrylicBrush.get(), clipPath());
}

} // namespace FluentQt

#include "moc_acrylicflyoutview.cpp"
