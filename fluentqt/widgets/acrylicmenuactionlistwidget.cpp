/*
 * Menu list that fills its viewport with an acrylic brush before the normal list painting runs.
 * The brush is owned by the widget and bound to the viewport. It is re-tinted for the current
 * theme on every paint. The list is marked transparent so the brush shows behind the items.
 */
#include "fluentqt/widgets/acrylicmenuactionlistwidget.h"

#include "fluentqt/foundation/acrylicbrush.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/roundmenu.h"

#include <QPainter>
#include <QPainterPath>

namespace FluentQt {

AcrylicMenuActionListWidget::AcrylicMenuActionListWidget(RoundMenu *menu)
    : MenuActionListWidget(menu)
    , m_acrylicBrush(std::make_unique<AcrylicBrush>(viewport(), 35, QColor(242, 242, 242, 150),
                                                    QColor(255, 255, 255, 10), 0.03))
{
    // Calls the QAbstractScrollArea version directly, so no override in between runs and the
    // viewport is not inset.
    QAbstractScrollArea::setViewportMargins(0, 0, 0, 0);
    setProperty("transparent", true);
    // Style-sheet rules on a dynamic property are only re-read after a repolish, so the
    // transparent look applies at once.
    repolishWidget(this);
}

AcrylicMenuActionListWidget::~AcrylicMenuActionListWidget() = default;

void AcrylicMenuActionListWidget::paintEvent(QPaintEvent *event)
{
    {
        const bool dark = ThemeManager::instance()->effectiveTheme() == Theme::Dark;
        QPainter painter(viewport());
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath path;
        // Inset 1 px top-left and 2.5 px bottom-right with 8 px corners; a 200×100 list gives a
        // path from (1,1) to (197.5,97.5).
        path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -2.5, -2.5), 8, 8);
        // Setting the path repaints the viewport; doing that on every paint would never stop.
        if (path != m_acrylicBrush->clipPath())
            m_acrylicBrush->setClipPath(path);
        // Tints are chosen at each paint, so a theme switch shows at the next repaint without any
        // signal.
        m_acrylicBrush->setTintColor(dark ? QColor(32, 32, 32, 200) : QColor(255, 255, 255, 160));
        m_acrylicBrush->setLuminosityColor(dark ? QColor(0, 0, 0, 0) : QColor(255, 255, 255, 50));
        m_acrylicBrush->paint(&painter);
    }
    // The inner block ends the viewport painter first, because a device should have only one
    // active QPainter when the list paints.
    QListWidget::paintEvent(event);
}

} // namespace FluentQt

#include "moc_acrylicmenuactionlistwidget.cpp"
