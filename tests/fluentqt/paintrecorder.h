/*
 * Lets tests paint onto a device that keeps a structured record of the drawing instead of pixels.
 * A QPainter started on Device routes every call to the Engine that Device owns. The Engine
 * ignores state updates and instead reads the painter's current pen, brush and font at each draw
 * call. It appends the result to public lists that tests inspect after painting ends.
 */
#pragma once

// A paint device that records what is drawn on it: every text with its baseline and colour,
// every filled or stroked shape with its outline, brush and pen. Painting code can then be
// checked by what it drew instead of by pixels.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>

#include <memory>

namespace PaintRecorder {

// One recorded fill or stroke: the outline in the painter's coordinates, together with the brush
// and pen active at that moment.
struct Shape
{
    QPainterPath path;
    QBrush brush;
    QPen pen;

    QRectF bounds() const { return path.boundingRect(); }
    QColor fill() const { return brush.color(); }
    // A shape drawn with Qt::NoBrush counts as stroked only; fill() then returns whatever colour
    // the empty brush holds.
    bool filled() const { return brush.style() != Qt::NoBrush; }
};

struct Text
{
    QString text;
    QPointF baseline;
    QColor color;
    QFont font;
};

// Advertises every feature so that QPainter passes primitives through instead of converting them
// to paths or images first.
class Engine : public QPaintEngine
{
public:
    Engine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    // Entries appear in drawing order; every list only grows for the engine's lifetime.
    QList<Shape> shapes;
    QList<Text> texts;
    // Lines and their pens are parallel lists: linePens[i] is the pen of lines[i].
    QList<QLineF> lines;
    QList<QPen> linePens;
    // Counts pixmap and image draws without keeping them.
    int images = 0;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // Left empty because every record call reads the painter's live state.
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawPath(const QPainterPath &path) override { record(path); }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            record(path);
        }
    }
    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            QPainterPath path;
            path.addRect(QRectF(rects[i]));
            record(path);
        }
    }
    void drawEllipse(const QRectF &rect) override
    {
        QPainterPath path;
        path.addEllipse(rect);
        record(path);
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        // PolylineMode is the only mode left open; every other mode closes the outline back to the
        // first point.
        if (mode != PolylineMode)
            path.closeSubpath();
        record(path);
    }
    void drawLines(const QLineF *items, int count) override
    {
        for (int i = 0; i < count; ++i) {
            lines.append(items[i]);
            linePens.append(painter()->pen());
        }
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        // The text item's point is the baseline origin; the colour comes from the pen, as QPainter
        // uses the pen for text.
        texts.append({item.text(), p, painter()->pen().color(), painter()->font()});
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { ++images; }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { ++images; }

    QStringList textList() const
    {
        QStringList list;
        for (const Text &t : texts)
            list.append(t.text);
        return list;
    }
    // The first text drawn with exactly this string, or null. The pointer refers into texts and
    // becomes invalid once more text is drawn.
    const Text *findText(const QString &text) const
    {
        for (const Text &t : texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
    // Shapes filled with exactly this colour, alpha included.
    QList<Shape> filledWith(const QColor &color) const
    {
        // Only shapes with a brush are considered, so a stroked outline with a matching pen colour
        // is never returned.
        QList<Shape> found;
        for (const Shape &s : shapes)
            if (s.filled() && s.fill() == color)
                found.append(s);
        return found;
    }

private:
    // Captures brush and pen by value at the moment of drawing, so later state changes do not
    // alter earlier shapes.
    void record(const QPainterPath &path) { shapes.append({path, painter()->brush(), painter()->pen()}); }
};

// Defaults to 600 by 400 pixels at 96 dpi with a device pixel ratio of 1.
class Device : public QPaintDevice
{
public:
    explicit Device(QSize size = QSize(600, 400))
        : m_size(size)
        , m_engine(std::make_unique<Engine>())
    {
    }

    // The same engine that paintEngine returns, typed for inspecting the records.
    Engine *engine() const { return m_engine.get(); }
    QPaintEngine *paintEngine() const override { return m_engine.get(); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // Pixels to millimetres at 96 dpi (25.4 mm per 96 px), truncated: 600 px gives 152400
            // / 960 = 158.
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // A ratio of 1 multiplied by Qt's scale factor.
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        // Any other metric reports zero.
        return 0;
    }

private:
    QSize m_size;
    std::unique_ptr<Engine> m_engine;
};

} // namespace PaintRecorder
