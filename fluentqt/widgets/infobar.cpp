/*
 * Shows a transient notification frame with an icon, an optional title and content, and a close
 * button, laid out in a row or a column. Text is pre-wrapped to a width limit derived from the
 * parent's width and wrapped again whenever the parent resizes or changes window state. When
 * shown, the bar starts its timed fade-out, registers with the position manager and watches its
 * parent. Closing, by button, timer or code, emits closedSignal and schedules deletion, so a bar
 * lives only until its first close.
 */
#include "fluentqt/widgets/infobar.h"

#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/infobariconwidget.h"
#include "fluentqt/widgets/infobarmanager.h"
#include "fluentqt/widgets/textwrap.h"
#include "fluentqt/widgets/transparenttoolbutton.h"

#include <QCloseEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

namespace FluentQt {

InfoBar::InfoBar(InfoBarIcon type, const QString &title, const QString &content, Qt::Orientation orient,
                 bool isClosable, int duration, InfoBarPosition position, QWidget *parent)
    : QFrame(parent)
    , m_type(type)
    , m_title(title)
    , m_content(content)
    , m_orient(orient)
    , m_isClosable(isClosable)
    , m_duration(duration)
    , m_position(position)
{
    setFrameShape(QFrame::NoFrame);
    // Opacity goes through a graphics effect, and the animation targets that effect's opacity
    // property.
    m_opacityEffect = new QGraphicsOpacityEffect(this);
    m_opacityEffect->setOpacity(1.0);
    setGraphicsEffect(m_opacityEffect);
    m_opacityAni = new QPropertyAnimation(m_opacityEffect, "opacity", this);

    m_hBoxLayout = new QHBoxLayout(this);
    m_iconWidget = new InfoBarIconWidget(type, this);
    m_titleLabel = new QLabel(this);
    m_contentLabel = new QLabel(this);
    m_closeButton = new TransparentToolButton(fluentIcon(FluentIcon::Close, Theme::Auto), this);
    m_closeButton->setFixedSize(36, 36);
    m_closeButton->setIconSize(QSize(12, 12));
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setVisible(isClosable);
    setStyleName(m_closeButton, QStringLiteral("InfoBarCloseButton"));
    // The orientation decides only how the title and content sit relative to each other; the icon
    // and close button always stay in one horizontal row.
    if (orient == Qt::Horizontal)
        m_textLayout = new QHBoxLayout();
    else
        m_textLayout = new QVBoxLayout();

    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    // The type name is exposed as a dynamic property for stylesheet selectors.
    setProperty("type", infoBarIconName(type));
    setStyleName(this, QStringLiteral("InfoBar"));

    m_hBoxLayout->setContentsMargins(6, 6, 6, 6);
    // SetMinimumSize stops the bar from being shrunk below what its labels need.
    m_hBoxLayout->setSizeConstraint(QLayout::SetMinimumSize);
    m_hBoxLayout->setSpacing(0);
    m_hBoxLayout->addWidget(m_iconWidget, 0, Qt::AlignLeft | Qt::AlignTop);

    m_textLayout->setSizeConstraint(QLayout::SetMinimumSize);
    m_textLayout->setContentsMargins(1, 8, 0, 8);
    m_textLayout->setSpacing(5);
    m_textLayout->setAlignment(Qt::AlignTop);
    m_textLayout->addWidget(m_titleLabel, 1, Qt::AlignTop);
    m_titleLabel->setVisible(!title.isEmpty());
    if (orient == Qt::Horizontal)
        m_textLayout->addSpacing(7);
    m_textLayout->addWidget(m_contentLabel, 1, Qt::AlignTop);
    m_contentLabel->setVisible(!content.isEmpty());

    m_hBoxLayout->addLayout(m_textLayout);
    m_hBoxLayout->addSpacing(12);
    m_hBoxLayout->addWidget(m_closeButton, 0, Qt::AlignLeft | Qt::AlignTop);
    // Called here as well as on show, so the size is right even before the bar is first shown.
    adjustText();

    // close() triggers closeEvent, which handles the signal and deletion.
    connect(m_closeButton, &QAbstractButton::clicked, this, &QWidget::close);
}

InfoBar *InfoBar::create(InfoBarIcon type, const QString &title, const QString &content, Qt::Orientation orient,
                         bool isClosable, int duration, InfoBarPosition position, QWidget *parent)
{
    auto *bar = new InfoBar(type, title, content, orient, isClosable, duration, position, parent);
    // Showing at once runs showEvent, which starts the timer and registers with the manager. The
    // bar deletes itself on close, so the returned pointer must not be used after that.
    bar->show();
    return bar;
}

InfoBar *InfoBar::error(const QString &title, const QString &content, Qt::Orientation orient, bool isClosable,
                        int duration, InfoBarPosition position, QWidget *parent)
{
    return create(InfoBarIcon::Error, title, content, orient, isClosable, duration, position, parent);
}

InfoBar *InfoBar::success(const QString &title, const QString &content, Qt::Orientation orient, bool isClosable,
                          int duration, InfoBarPosition position, QWidget *parent)
{
    return create(InfoBarIcon::Success, title, content, orient, isClosable, duration, position, parent);
}

int InfoBar::titleLimit(int parentWidth)
{
    // Without a parent, a width of 900 is assumed. For a 550 px parent the base is 500, giving a
    // title limit of 50; for a 2000 px parent, 1950 / 10 = 195 is capped at 120; for a 300 px
    // parent, 25 is raised to 30.
    const int base = parentWidth < 0 ? 900 : parentWidth - 50;
    return qMax(qMin(base / 10, 120), 30);
}

int InfoBar::contentLimit(int parentWidth)
{
    const int base = parentWidth < 0 ? 900 : parentWidth - 50;
    // Same shape as titleLimit with a divisor of 9, so a 550 px parent gives 55 and no parent
    // gives 100.
    return qMax(qMin(base / 9, 120), 30);
}

QString InfoBar::wrapBarText(const QString &text, int width)
{
    QString spaced = text;
    // Carriage returns become spaces so they cannot break lines on their own before wrapText does
    // its own wrapping.
    spaced.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return wrapText(spaced, width);
}

void InfoBar::adjustText()
{
    const int parentWidth = parentWidget() ? parentWidget()->width() : -1;
    m_titleLabel->setText(wrapBarText(m_title, titleLimit(parentWidth)));
    // Qt's word wrap stays off because the line breaks are already inserted by wrapBarText; the
    // labels and then the bar are resized to fit.
    m_titleLabel->setWordWrap(false);
    m_titleLabel->adjustSize();
    m_contentLabel->setText(wrapBarText(m_content, contentLimit(parentWidth)));
    m_contentLabel->setWordWrap(false);
    m_contentLabel->adjustSize();
    adjustSize();
    updateGeometry();
}

void InfoBar::showEvent(QShowEvent *event)
{
    adjustText();
    QFrame::showEvent(event);
    // A negative duration disables the fade, so the bar stays until closed. The timer is tied to
    // this object, so it does not fire after the bar is deleted.
    if (m_duration >= 0)
        QTimer::singleShot(m_duration, this, &InfoBar::fadeOut);
    if (m_position != InfoBarPosition::None) {
        // If no manager exists for the position, the bar is left where it is.
        if (InfoBarManager *manager = InfoBarManager::instance(m_position))
            manager->add(this);
    }
    if (parentWidget())
        parentWidget()->installEventFilter(this);
}

void InfoBar::fadeOut()
{
    m_opacityAni->setDuration(200);
    m_opacityAni->setStartValue(1.0);
    m_opacityAni->setEndValue(0.0);
    // UniqueConnection prevents repeated fade-outs from connecting close more than once.
    connect(m_opacityAni, &QAbstractAnimation::finished, this, &QWidget::close, Qt::UniqueConnection);
    m_opacityAni->start();
}

bool InfoBar::eventFilter(QObject *watched, QEvent *event)
{
    // Only the parent's events are handled, and they are passed on rather than consumed.
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange))
        adjustText();
    return QFrame::eventFilter(watched, event);
}

void InfoBar::closeEvent(QCloseEvent *event)
{
    emit closedSignal();
    deleteLater();
    // Ignoring the event stops close() from hiding the bar; the bar stays until deleteLater
    // removes it on the next event-loop pass.
    event->ignore();
}

} // namespace FluentQt

#include "moc_infobar.cpp"
