/*
 * A transparent child of a scroll area's viewport that paints the accent focus line while the edit
 * has focus. Event filters on both the edit and its viewport resize the layer to the viewport's
 * rect on every resize, and paintFocusLine draws the strip itself.
 */
#include "fluentqt/widgets/editlayer.h"

#include "fluentqt/foundation/themecolor.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace FluentQt {

EditLayer::EditLayer(QAbstractScrollArea *edit)
    : QWidget(edit->viewport())
    , m_edit(edit)
{
    setObjectName(QStringLiteral("editLayer"));
    setProperty("fqw", QStringLiteral("EditLayer"));
    // Clicks and drags pass through to the viewport beneath, so the layer never blocks editing.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(edit->viewport()->size());
    edit->installEventFilter(this);
    edit->viewport()->installEventFilter(this);
}

bool EditLayer::eventFilter(QObject *watched, QEvent *event)
{
    // The type comes first: while the edit is being destroyed it still sends hide events here.
    if (event->type() == QEvent::Resize && m_edit && (watched == m_edit || watched == m_edit->viewport()))
        setGeometry(m_edit->viewport()->rect());
    return QWidget::eventFilter(watched, event);
}

void paintFocusLine(QWidget *widget, qreal thickness, const QColor &color)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QMargins m = widget->contentsMargins();
    const int w = widget->width() - m.left() - m.right();
    const int h = widget->height();
    QPainterPath path;
    // A 10 px high rounded rect at the bottom with radius 5; with thickness 2.5 the cut below
    // removes its top 7.5 px, leaving a 2.5 px strip whose lower corners stay rounded.
    path.addRoundedRect(QRectF(m.left(), h - 10, w, 10), 5, 5);
    QPainterPath cut;
    cut.addRect(QRectF(m.left(), h - 10, w, 10 - thickness));
    painter.fillPath(path.subtracted(cut), color);
}

void EditLayer::paintEvent(QPaintEvent *)
{
    // m_edit is a QPointer and reads null once the edit is gone.
    if (!m_edit || !m_edit->hasFocus())
        return;
    paintFocusLine(this, 2.5, currentAccentColor());
}

} // namespace FluentQt

#include "moc_editlayer.cpp"
