/*
 * Builds a frameless, translucent modal dialog from nested layouts. An outer margin layout holds a
 * shadowed frame, and that frame stacks the window-title strip, a text layout with the title and
 * content labels, and the button row from createDialogButtonRow, wired by connectDialogButtons.
 * The title-and-content constructor delegates to the plain one, fills the labels and wraps the
 * content to the column width from contentWrapWidth. On every show the dialog is laid out, sized,
 * centred over its parent's window and faded in from opacity 0.
 */
#include "fluentqt/widgets/dialog.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/dialogsupport.h"
#include "fluentqt/widgets/subtitlelabel.h"
#include "fluentqt/widgets/textwrap.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

namespace FluentQt {

Dialog::Dialog(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleName(this, QStringLiteral("DialogPopup"));
    // Starts fully transparent, so the window is never visible before the fade in showEvent
    // begins.
    setWindowOpacity(0);

    auto *outer = new QVBoxLayout(this);
    // The outer margins surround the frame with transparent window area, where the frame's drop
    // shadow can show.
    outer->setContentsMargins(12, 8, 12, 20);
    // SetMinimumSize keeps the dialog at least as large as its content needs, so adjustSize in
    // showEvent fits it to the labels and buttons.
    outer->setSizeConstraint(QLayout::SetMinimumSize);
    outer->setSpacing(12);

    m_widget = new QFrame(this);
    setStyleName(m_widget, QStringLiteral("Dialog"));
    auto *shadow = new QGraphicsDropShadowEffect(m_widget);
    shadow->setBlurRadius(30);
    shadow->setOffset(0, 8);
    shadow->setColor(QColor(0, 0, 0, 30));
    m_widget->setGraphicsEffect(shadow);
    outer->addWidget(m_widget);

    m_vBoxLayout = new QVBoxLayout(m_widget);
    m_vBoxLayout->setContentsMargins(0, 0, 0, 0);
    m_vBoxLayout->setSpacing(0);
    m_vBoxLayout->setSizeConstraint(QLayout::SetMinimumSize);

    m_windowTitleLabel = new QLabel(m_widget);
    m_windowTitleLabel->setObjectName(QStringLiteral("windowTitleLabel"));
    m_vBoxLayout->addWidget(m_windowTitleLabel, 0, Qt::AlignTop);

    m_textLayout = new QVBoxLayout();
    m_textLayout->setContentsMargins(24, 24, 24, 24);
    m_textLayout->setSpacing(12);
    // Stretch 1 gives any extra height to the text area, which keeps the button row at the bottom.
    m_vBoxLayout->addLayout(m_textLayout, 1);

    m_titleLabel = new SubtitleLabel(m_widget);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_textLayout->addWidget(m_titleLabel, 0, Qt::AlignTop);

    m_contentLabel = new BodyLabel(m_widget);
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    // Word wrap is off because wrapText in the second constructor inserts the breaks; the label is
    // as wide as its longest line.
    m_contentLabel->setWordWrap(false);
    m_contentLabel->setContextMenuPolicy(Qt::CustomContextMenu);
    m_textLayout->addWidget(m_contentLabel, 0, Qt::AlignTop);

    // CancelFirst creates the cancel button before yes, which puts it first in the focus chain;
    // the layout still shows yes on the left.
    const DialogButtonRow row = createDialogButtonRow(m_widget, "FluentQt::Dialog", DialogButtonOrder::CancelFirst);
    m_buttonGroup = row.group;
    m_yesButton = row.yesButton;
    m_cancelButton = row.cancelButton;
    m_buttonLayout = row.layout;
    m_vBoxLayout->addWidget(m_buttonGroup, 0, Qt::AlignBottom);

    connectDialogButtons(this, row);
}

Dialog::Dialog(const QString &title, const QString &content, QWidget *parent)
    : Dialog(parent)
{
    setWindowTitle(title);
    m_windowTitleLabel->setText(title);
    m_titleLabel->setText(title);
    // The wrap width comes from the parent: a 900 px parent with a narrower title gives 900 / 9 =
    // 100, a 180 px parent gives 20, raised to 30, and no parent gives 100.
    m_contentLabel->setText(wrapText(content, contentWrapWidth(this, m_titleLabel)));
}

bool Dialog::validate()
{
    // The base class lets every yes click accept; a subclass returns false to keep the dialog
    // open.
    return true;
}

void Dialog::showEvent(QShowEvent *event)
{
    // Activating the layout first lets adjustSize use size hints that reflect the label texts set
    // after construction.
    if (layout())
        layout()->activate();
    adjustSize();
    if (QWidget *parent = parentWidget()) {
        // Centres the frame rather than the whole window, so the transparent margins do not shift
        // it; rect() is the fallback without a frame.
        const QRect frame = m_widget ? m_widget->geometry() : rect();
        // For example, a parent window centred at (500, 400) and a frame centred at (200, 120) put
        // the dialog at (300, 280).
        move(parent->window()->frameGeometry().center() - frame.center());
    }
    QDialog::showEvent(event);

    setGraphicsEffect(nullptr);
    // Resets the opacity so that every show fades in from 0, not only the first.
    setWindowOpacity(0);
    auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(150);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    // Pins the opacity at exactly 1 at the end; DeleteWhenStopped frees the animation once it
    // stops.
    connect(fade, &QPropertyAnimation::finished, this, [this] { setWindowOpacity(1); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace FluentQt

#include "moc_dialog.cpp"
