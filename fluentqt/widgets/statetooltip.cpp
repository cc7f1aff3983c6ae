/*
 * Shows a fixed-size card with a title, content text, a spinning sync icon and a close cross. A 50
 * ms timer turns the icon by deltaAngle on each tick. setState(true) swaps the sync icon for a
 * completion icon. One second later, the card stops the timer, fades its opacity to 0 over 200 ms
 * and then deletes itself. Title and content changes resize the labels and redo the fixed layout.
 */
#include "fluentqt/widgets/statetooltip.h"

#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/stateclosebutton.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>

namespace FluentQt {

StateToolTip::StateToolTip(const QString &title, const QString &content, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    m_titleLabel = new QLabel(title, this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_contentLabel = new QLabel(content, this);
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    m_closeButton = new StateCloseButton(this);
    // Closing by hand ends the card at once; a finished task fades out instead.
    connect(m_closeButton, &QToolButton::clicked, this, [this] {
        emit closedSignal();
        hide();
        deleteLater();
    });

    // fadeOut animates this effect's opacity; it starts fully opaque.
    m_opacityEffect = new QGraphicsOpacityEffect(this);
    m_opacityEffect->setOpacity(1);
    setGraphicsEffect(m_opacityEffect);
    m_opacityAnimation = new QPropertyAnimation(m_opacityEffect, "opacity", this);

    // With the default delta of 20 degrees, a tick every 50 ms turns the icon 400 degrees per
    // second.
    m_rotateTimer.setInterval(50);
    connect(&m_rotateTimer, &QTimer::timeout, this, [this] { setRotateAngle(m_rotateAngle + m_deltaAngle); });
    setStyleName(this, QStringLiteral("StateToolTip"));
    m_titleLabel->adjustSize();
    m_contentLabel->adjustSize();
    relayout();
    m_rotateTimer.start();
}

QString StateToolTip::title() const
{
    return m_titleLabel->text();
}

QString StateToolTip::content() const
{
    return m_contentLabel->text();
}

void StateToolTip::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
    m_titleLabel->adjustSize();
    relayout();
}

void StateToolTip::setContent(const QString &content)
{
    m_contentLabel->setText(content);
    m_contentLabel->adjustSize();
    relayout();
}

void StateToolTip::relayout()
{
    // The width fits the wider label plus 56 px for the icon, the margins and the cross; the
    // height is always 51. Example: labels 100 and 140 wide give a 196 x 51 card with the cross at
    // x 172.
    const int width = std::max(m_titleLabel->width(), m_contentLabel->width()) + 56;
    setFixedSize(width, 51);
    m_titleLabel->move(32, 9);
    m_contentLabel->move(12, 27);
    m_closeButton->move(width - 24, 19);
}

void StateToolTip::setState(bool done)
{
    if (done == m_isDone)
        return;
    m_isDone = done;
    update();
    emit doneChanged(done);
    // Going back to not done restarts the spinner.
    if (!done) {
        m_rotateTimer.start();
        return;
    }
    // The completion icon stays in view for one second before the fade starts.
    QTimer::singleShot(1000, this, &StateToolTip::fadeOut);
}

void StateToolTip::fadeOut()
{
    m_rotateTimer.stop();
    m_opacityAnimation->setDuration(200);
    m_opacityAnimation->setStartValue(1.0);
    m_opacityAnimation->setEndValue(0.0);
    // UniqueConnection keeps repeated fades from connecting deleteLater more than once.
    connect(m_opacityAnimation, &QAbstractAnimation::finished, this, &QObject::deleteLater, Qt::UniqueConnection);
    m_opacityAnimation->start();
}

void StateToolTip::setRotateAngle(int angle)
{
    // Normalises into 0..359 even for negative input: -20 becomes 340 and 380 becomes 20.
    m_rotateAngle = ((angle % 360) + 360) % 360;
    update();
}

void StateToolTip::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The card is accent-coloured; its icon takes the label colour of the theme.
    const bool dark = ThemeManager::instance()->effectiveTheme() == Theme::Dark;
    const Theme iconTheme = dark ? Theme::Light : Theme::Dark;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF box(10, 10, 14, 14);
    if (m_isDone) {
        fluentIcon(FluentIcon::Completed, iconTheme).paint(&painter, box.toRect());
        return;
    }
    // The rotation turns about the icon box's centre at (17, 17), so the icon is drawn around the
    // origin.
    painter.translate(box.center());
    painter.rotate(m_rotateAngle);
    fluentIcon(FluentIcon::Sync, iconTheme).paint(&painter, QRect(-7, -7, 14, 14));
}

} // namespace FluentQt

#include "moc_statetooltip.cpp"
