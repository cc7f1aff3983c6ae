/*
 * Helpers shared by the dialog widgets. One turns the parent and title widths into a wrap width
 * for content, one paints a layered soft shadow for a rounded rectangle, and one builds the
 * translated yes and cancel row. The widgets that createDialogButtonRow returns are children of
 * the given centre widget, and Qt parent ownership frees them with it.
 */
#include "fluentqt/widgets/dialogsupport.h"

#include "fluentqt/widgets/primarypushbutton.h"
#include "fluentqt/widgets/pushbutton.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace FluentQt {

int contentWrapWidth(const QWidget *dialog, const QLabel *titleLabel)
{
    if (!dialog)
        return 100;
    const int titleWidth = titleLabel ? titleLabel->width() : 0;
    // A top-level dialog measures against its parent widget, an embedded one against its own
    // window with a lower ceiling; e.g. parent 1080 px, title 300 px gives 1080 / 9 = 120.
    if (dialog->isWindow()) {
        const QWidget *parent = dialog->parentWidget();
        if (!parent)
            return 100;
        return std::clamp(std::max(parent->width(), titleWidth) / 9, 30, 140);
    }
    return std::clamp(std::max(dialog->window()->width(), titleWidth) / 9, 30, 100);
}

void drawRoundedShadow(QPainter *painter, const QRect &rect, int blurRadius, const QPoint &offset, const QColor &color,
                       double radius)
{
    if (!painter || blurRadius < 1 || color.alpha() < 1 || rect.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const QRectF base = QRectF(rect).translated(offset);
    // The layer count is blurRadius / 4 bounded to 4..14: a blur of 30 gives 7 layers and a blur
    // of 80 gives 14.
    const int layers = std::max(4, std::min(14, blurRadius / 4));
    // Paints from the widest, faintest layer inwards, so each smaller and denser layer lands on
    // top.
    for (int i = layers; i >= 1; --i) {
        const double t = double(i) / layers;
        // Alpha grows as (1 - t)^2 towards the rectangle, plus 1, so the outermost layer (t = 1)
        // gets alpha 1; with alpha 30 and 7 layers, i = 1 gives t ≈ 0.143 and alpha ≈ 23.
        const double raw = color.alpha() * (1.0 - t) * (1.0 - t) + 1.0;
        const int alpha = std::max(0, std::min(color.alpha(), int(std::round(raw))));
        QColor layer = color;
        layer.setAlpha(alpha);
        painter->setBrush(layer);
        // Each layer reaches up to half the blur beyond every side, and its corner radius grows by
        // the same amount, which keeps the outlines concentric.
        const double spread = t * blurRadius * 0.5;
        painter->drawRoundedRect(base.adjusted(-spread, -spread, spread, spread), spread + radius, spread + radius);
    }
    painter->restore();
}

DialogButtonRow createDialogButtonRow(QWidget *centerWidget, const char *translationContext, DialogButtonOrder order)
{
    DialogButtonRow row;
    row.group = new QFrame(centerWidget);
    row.group->setObjectName(QStringLiteral("buttonGroup"));
    row.group->setFixedHeight(81);
    auto makeCancel = [&row, translationContext] {
        row.cancelButton = new PushButton(QCoreApplication::translate(translationContext, "Cancel"), row.group);
        row.cancelButton->setObjectName(QStringLiteral("cancelButton"));
    };
    // The order only decides which button is constructed first, and so which comes first in the
    // focus chain; the layout below always puts yes before cancel.
    if (order == DialogButtonOrder::CancelFirst)
        makeCancel();
    row.yesButton = new PrimaryPushButton(QCoreApplication::translate(translationContext, "OK"), row.group);
    if (order == DialogButtonOrder::YesFirst)
        makeCancel();

    for (QPushButton *button : {row.yesButton, row.cancelButton}) {
        button->setMinimumWidth(96);
        // The layout uses the widget rectangles of the buttons rather than the style's layout
        // rectangles.
        button->setAttribute(Qt::WA_LayoutUsesWidgetRect);
        // Return presses neither button; Escape still rejects.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    row.yesButton->setAttribute(Qt::WA_MacShowFocusRect, false);
    row.yesButton->setFocus();

    row.layout = new QHBoxLayout(row.group);
    row.layout->setContentsMargins(24, 24, 24, 24);
    row.layout->setSpacing(12);
    // Equal stretch splits the width of the row evenly between the two buttons.
    row.layout->addWidget(row.yesButton, 1, Qt::AlignVCenter);
    row.layout->addWidget(row.cancelButton, 1, Qt::AlignVCenter);
    return row;
}

} // namespace FluentQt
