#pragma once

#include <QColor>
#include <QPoint>
#include <QPushButton>
#include <QRect>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPainter;
class QWidget;

namespace FluentQt {

// Column width for wrapping a dialog's content: 100 without a dialog or parent, else the
// wider of parent (or window) and title label divided by 9, clamped to 30..140 (30..100 when embedded).
int contentWrapWidth(const QWidget *dialog, const QLabel *titleLabel);

// Layered soft shadow under a rounded rectangle, densest at the rectangle.
void drawRoundedShadow(QPainter *painter, const QRect &rect, int blurRadius, const QPoint &offset, const QColor &color,
                       double radius);

// The yes/cancel row both dialog families share: an 81 px strip, the yes button on the left;
// the button texts are translated in the given context. The button made first comes first in
// the focus chain: Dialog makes the cancel button first, the message boxes the yes button.
struct DialogButtonRow
{
    QFrame *group = nullptr;
    QPushButton *yesButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QHBoxLayout *layout = nullptr;
};
enum class DialogButtonOrder { YesFirst, CancelFirst };
DialogButtonRow createDialogButtonRow(QWidget *centerWidget, const char *translationContext,
                                      DialogButtonOrder order = DialogButtonOrder::YesFirst);

// Yes accepts only when validate() allows it, then emits yesSignal; cancel rejects, then emits cancelSignal.
template <typename DialogType>
void connectDialogButtons(DialogType *dialog, const DialogButtonRow &row)
{
    QObject::connect(row.yesButton, &QPushButton::clicked, dialog, [dialog] {
        if (!dialog->validate())
            return;
        dialog->accept();
        emit dialog->yesSignal();
    });
    QObject::connect(row.cancelButton, &QPushButton::clicked, dialog, [dialog] {
        dialog->reject();
        emit dialog->cancelSignal();
    });
}

} // namespace FluentQt
