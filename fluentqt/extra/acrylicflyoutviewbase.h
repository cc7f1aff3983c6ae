#pragma once

#include "fluentqt/extra/flyoutviewbase.h"

#include <QPainterPath>

#include <memory>

namespace FluentQt {

class AcrylicBrush;

// The acrylic brush of a flyout view: blur 30, light tint, faint noise.
std::unique_ptr<AcrylicBrush> makeFlyoutAcrylicBrush(QWidget *view);
// Paints an acrylic flyout view: the brush inside clip, then the 1 px rounded outline; the
// colours follow the theme at every paint.
void paintAcrylicFlyoutView(QWidget *view, AcrylicBrush *brush, const QPainterPath &clip);
// The rounded rectangle an acrylic flyout view clips its brush to.
QPainterPath acrylicFlyoutClipPath(const QWidget *view);

// A flyout view painted with the blurred screen behind it.
class AcrylicFlyoutViewBase : public FlyoutViewBase
{
    Q_OBJECT

public:
    explicit AcrylicFlyoutViewBase(QWidget *parent = nullptr);
    ~AcrylicFlyoutViewBase() override;

    AcrylicBrush *acrylicBrush() const { return m_acrylicBrush.get(); }
    virtual QPainterPath clipPath() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<AcrylicBrush> m_acrylicBrush;
};

} // namespace FluentQt
