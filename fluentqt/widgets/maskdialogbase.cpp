/*
 * Shows a frameless modal dialog that covers its parent window. A tinted mask child fills the
 * dialog, a centred frame sits above it, and paintEvent draws a rounded shadow around the frame.
 * Event filters on the parent window, the mask and the frame keep the dialog fitted to the window,
 * close it on a mask click and drag the frame, the last two only when enabled. Showing fades the
 * dialog in over 200 ms. done fades it out over 100 ms before closing, and a second done during
 * the fade closes at once.
 */
#include "fluentqt/widgets/maskdialogbase.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/dialogsupport.h"
#include "fluentqt/widgets/painttheme.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>

#include <algorithm>

namespace FluentQt {

namespace {

// Runs an opacity effect on the dialog from one value to the other; the effect leaves when done.
QPropertyAnimation *fadeDialog(QDialog *dialog, double from, double to, int duration, QEasingCurve::Type easing)
{
    // Clears what an earlier fade left behind; Qt deletes the effect being replaced.
    dialog->setWindowOpacity(1);
    dialog->setGraphicsEffect(nullptr);
    auto *effect = new QGraphicsOpacityEffect(dialog);
    effect->setOpacity(from);
    dialog->setGraphicsEffect(effect);
    // Owned by the dialog: removing the effect at the end must not delete the running animation.
    auto *fade = new QPropertyAnimation(effect, "opacity", dialog);
    fade->setStartValue(from);
    fade->setEndValue(to);
    fade->setDuration(duration);
    fade->setEasingCurve(easing);
    // Removes the effect only if it is still the installed one, so a newer fade's effect is kept.
    QObject::connect(fade, &QPropertyAnimation::finished, dialog, [dialog, guard = QPointer<QGraphicsOpacityEffect>(effect)] {
        if (guard && dialog->graphicsEffect() == guard)
            dialog->setGraphicsEffect(nullptr);
    });
    return fade;
}

} // namespace

MaskDialogBase::MaskDialogBase(QWidget *parent)
    : QDialog(parent)
{
    // Alpha is 153 of 255: black in the dark theme and white in the light one.
    m_maskColor = isDarkThemeNow() ? QColor(0, 0, 0, 153) : QColor(255, 255, 255, 153);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    m_windowMask = new QWidget(this);
    m_windowMask->setObjectName(QStringLiteral("windowMask"));
    // Filtered so a left release on the mask can close the dialog.
    m_windowMask->installEventFilter(this);
    applyMaskStyle();

    m_hBoxLayout = new QHBoxLayout(this);
    m_hBoxLayout->setContentsMargins(0, 0, 0, 0);
    m_hBoxLayout->setSpacing(0);

    m_widget = new QFrame(this);
    m_widget->setObjectName(QStringLiteral("centerWidget"));
    m_widget->installEventFilter(this);
    m_hBoxLayout->addWidget(m_widget, 1, Qt::AlignCenter);

    setShadowEffect(60, QPoint(0, 10), QColor(0, 0, 0, 100));
    fitToParentWindow();
    // Lets the dialog follow the parent window's moves and resizes.
    if (parent && parent->window())
        parent->window()->installEventFilter(this);
}

void MaskDialogBase::setClosableOnMaskClicked(bool closable)
{
    m_closableOnMaskClicked = closable;
}

void MaskDialogBase::setDraggable(bool draggable)
{
    m_draggable = draggable;
}

void MaskDialogBase::setShadowEffect(int blurRadius, const QPoint &offset, const QColor &color)
{
    if (!m_widget)
        return;
    m_shadowBlurRadius = std::max(0, blurRadius);
    m_shadowOffset = offset;
    m_shadowColor = color;
    // Drops any effect on the frame, because paintEvent draws the shadow from these values.
    m_widget->setGraphicsEffect(nullptr);
    update();
}

void MaskDialogBase::setMaskColor(const QColor &color)
{
    m_maskColor = color;
    applyMaskStyle();
}

void MaskDialogBase::setCenterWidgetStyleName(const QString &styleName)
{
    if (m_widget)
        setStyleName(m_widget, styleName);
}

void MaskDialogBase::applyMaskStyle()
{
    if (!m_windowMask)
        return;
    m_windowMask->setStyleSheet(QStringLiteral("background: rgba(%1, %2, %3, %4); border: none;")
                                    .arg(m_maskColor.red())
                                    .arg(m_maskColor.green())
                                    .arg(m_maskColor.blue())
                                    .arg(m_maskColor.alpha()));
}

void MaskDialogBase::fitToParentWindow()
{
    QWidget *parent = parentWidget();
    if (parent && parent->window())
        setGeometry(parent->window()->geometry());
    else if (size().isEmpty())
        resize(600, 400);
    stackMaskBelowFrame();
}

void MaskDialogBase::stackMaskBelowFrame()
{
    if (m_windowMask) {
        m_windowMask->resize(size());
        // Lowered so the frame stays on top and the mask only catches clicks outside it.
        m_windowMask->lower();
    }
    if (m_widget)
        m_widget->raise();
}

bool MaskDialogBase::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *parent = parentWidget();
    if (parent && watched == parent->window() && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        fitToParentWindow();
        // Returns false so the parent window still handles its own resize or move.
        return false;
    }
    if (watched == m_windowMask && event->type() == QEvent::MouseButtonRelease && m_closableOnMaskClicked
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // reject goes through done, so this close still fades.
        reject();
        return true;
    }
    if (watched == m_widget && m_draggable && filterFrameDrag(event))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool MaskDialogBase::filterFrameDrag(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        // A press on a child (a button, an edit) belongs to the child, not to a drag.
        if (mouse->button() != Qt::LeftButton || m_widget->childrenRegion().contains(pos))
            return false;
        // The position is in frame coordinates and stays the grab point while the frame moves
        // under the cursor.
        m_dragStartPos = pos;
        return true;
    }
    case QEvent::MouseMove: {
        if (m_dragStartPos.isNull())
            return false;
        const QPoint target = m_widget->pos() + static_cast<QMouseEvent *>(event)->position().toPoint() - m_dragStartPos;
        // Keeps the frame inside the dialog: at 800 x 600 with a 400 x 300 frame, x stays in 0 to
        // 400 and y in 0 to 300, so a target x of -20 becomes 0.
        const int x = std::clamp(target.x(), 0, std::max(0, width() - m_widget->width()));
        const int y = std::clamp(target.y(), 0, std::max(0, height() - m_widget->height()));
        m_widget->move(x, y);
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_dragStartPos = QPoint();
        // Clears the grab point and lets the release pass on.
        return false;
    default:
        return false;
    }
}

void MaskDialogBase::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (!m_widget)
        return;
    QPainter painter(this);
    // Painted on the dialog with a 9 px corner radius; the frame and its children paint over it.
    drawRoundedShadow(&painter, m_widget->geometry(), m_shadowBlurRadius, m_shadowOffset, m_shadowColor, 9.0);
}

void MaskDialogBase::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    stackMaskBelowFrame();
}

void MaskDialogBase::showEvent(QShowEvent *event)
{
    // Fits before the base show so the first frame already covers the parent window.
    fitToParentWindow();
    QDialog::showEvent(event);
    fadeDialog(this, 0.0, 1.0, 200, QEasingCurve::InSine)->start(QAbstractAnimation::DeleteWhenStopped);
}

void MaskDialogBase::done(int result)
{
    // Reached again while the close fade runs, or when the dialog is already hidden; in both cases
    // the dialog ends at once.
    if (m_isClosing || !isVisible()) {
        // A fade still under way must not end the dialog a second time later.
        if (m_closeFade) {
            // Stopping an animation started with DeleteWhenStopped deletes it, and the QPointer
            // then reads null.
            m_closeFade->disconnect(this);
            m_closeFade->stop();
            setGraphicsEffect(nullptr);
            setWindowOpacity(1);
        }
        m_isClosing = false;
        QDialog::done(result);
        return;
    }
    m_isClosing = true;
    if (m_widget)
        m_widget->setGraphicsEffect(nullptr);
    m_closeFade = fadeDialog(this, 1.0, 0.0, 100, QEasingCurve::Linear);
    connect(m_closeFade, &QPropertyAnimation::finished, this, [this, result] {
        setWindowOpacity(1);
        m_isClosing = false;
        QDialog::done(result);
    });
    m_closeFade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace FluentQt

#include "moc_maskdialogbase.cpp"
