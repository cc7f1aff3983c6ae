#pragma once

// Small helpers of the core-widget tests: render a widget over a known background, save review snapshots.

#include "fluentqt/foundation/theme.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/roundmenu.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStringList>
#include <QWidget>

namespace WidgetPaintCheck {

// The widget drawn over an opaque background, so translucent fills become comparable colours.
inline QImage renderOn(QWidget *widget, const QColor &background)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline QColor renderedPixel(QWidget *widget, const QColor &background, int x, int y)
{
    return renderOn(widget, background).pixelColor(x, y);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Writes a grab of the widget to VELMORIX_SNAPSHOT_DIR when that is set.
inline void saveSnapshot(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("VELMORIX_SNAPSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Grabs the widget once per theme, named <name>-light.png and <name>-dark.png, and returns to light.
// Without VELMORIX_SNAPSHOT_DIR it leaves the theme alone: restyling a whole window twice is most of
// a window test's time.
inline void saveThemeSnapshots(QWidget *widget, const QString &name)
{
    if (qEnvironmentVariableIsEmpty("VELMORIX_SNAPSHOT_DIR"))
        return;
    for (const FluentQt::Theme theme : {FluentQt::Theme::Light, FluentQt::Theme::Dark}) {
        FluentQt::ThemeManager::instance()->setTheme(theme);
        QCoreApplication::processEvents();
        saveSnapshot(widget, name + QLatin1Char('-') + FluentQt::themeName(theme));
    }
    FluentQt::ThemeManager::instance()->setTheme(FluentQt::Theme::Light);
}

// An icon that is one solid colour, so painted pixels reveal where and how it was drawn.
inline QIcon solidIcon(const QColor &color, const QSize &size = QSize(16, 16))
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// The colour of the most opaque pixel: an icon's own colour after antialiasing.
inline QColor inkColor(const QImage &image)
{
    QColor best(0, 0, 0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > best.alpha())
                best = image.pixelColor(x, y);
    return best;
}

// The pixels in the band [x, x + width) of the widget drawn over background that clearly differ
// from it: text and icons, not faint borders or hover fills.
inline int inkInBand(QWidget *widget, int x, int width, const QColor &background)
{
    const QImage image = renderOn(widget, background);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int column = qMax(0, x); column < qMin(image.width(), x + width); ++column) {
            const QColor pixel = image.pixelColor(column, y);
            if (qAbs(pixel.red() - background.red()) + qAbs(pixel.green() - background.green())
                    + qAbs(pixel.blue() - background.blue())
                > 90)
                ++ink;
        }
    }
    return ink;
}

// The ink of a header section's column in each surface (the header for its title, the view's
// viewport for its cells), as laid out and then with the section 40 px wider. Equal counts mean
// nothing in the column was cut or elided. The header's signals are held meanwhile, so no view
// reacts to the widening, and the section gets its size and resize mode back.
struct ColumnInk
{
    QList<int> laidOut;
    QList<int> widened;
};

inline ColumnInk columnInk(QHeaderView *header, int logicalIndex, const QList<QWidget *> &surfaces,
                           const QColor &background = Qt::white)
{
    ColumnInk ink;
    const auto count = [&] {
        QList<int> counts;
        for (QWidget *surface : surfaces)
            counts.append(inkInBand(surface, header->sectionViewportPosition(logicalIndex),
                                    header->sectionSize(logicalIndex), background));
        return counts;
    };
    ink.laidOut = count();
    const QSignalBlocker blocker(header);
    const QHeaderView::ResizeMode mode = header->sectionResizeMode(logicalIndex);
    const int size = header->sectionSize(logicalIndex);
    header->setSectionResizeMode(logicalIndex, QHeaderView::Interactive);
    header->resizeSection(logicalIndex, size + 40);
    ink.widened = count();
    header->resizeSection(logicalIndex, size);
    header->setSectionResizeMode(logicalIndex, mode);
    return ink;
}

inline bool near(const QColor &a, const QColor &b, int tolerance = 2)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

// Opaque colour of a translucent one laid over an opaque background.
inline QColor over(const QColor &top, const QColor &background)
{
    const double a = top.alphaF();
    return QColor(qRound(top.red() * a + background.red() * (1 - a)), qRound(top.green() * a + background.green() * (1 - a)),
                  qRound(top.blue() * a + background.blue() * (1 - a)));
}

// Delivers one mouse event straight to the widget, bypassing the window system: a press carries the
// button, a move carries it as held, a release lets it go.
inline void sendMouse(QWidget *widget, QEvent::Type type, const QPointF &pos, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), changed, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The pointer entering and leaving a widget, as the window system reports it.
inline void sendEnter(QWidget *widget, const QPointF &pos = QPointF(5, 5))
{
    QEnterEvent event(pos, pos, widget->mapToGlobal(pos));
    QCoreApplication::sendEvent(widget, &event);
}

inline void sendLeave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

// The texts of a menu's actions, in menu order.
inline QStringList actionTexts(const FluentQt::RoundMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->menuActions())
        texts.append(action->text());
    return texts;
}

} // namespace WidgetPaintCheck
