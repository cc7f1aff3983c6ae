/*
 * A mask dialog with a title label and a content label. The content is rewrapped by wrapText to a
 * width that contentWrapWidth derives from the dialog and the title. adjustContentSize runs at
 * construction and again whenever the event filter sees the parent's window resize. Each run fixes
 * the centre frame to the labels' size, but never narrower than the 280 px button row.
 */
#include "fluentqt/widgets/messagebox.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/dialogsupport.h"
#include "fluentqt/widgets/subtitlelabel.h"
#include "fluentqt/widgets/textwrap.h"

#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace FluentQt {

MessageBox::MessageBox(const QString &title, const QString &content, QWidget *parent)
    : MessageBoxBase(parent)
    , m_content(content)
{
    setStyleName(this, QStringLiteral("MessageBoxPopup"));
    setCenterWidgetStyleName(QStringLiteral("MessageBox"));

    m_titleLabel = new SubtitleLabel(widget());
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    viewLayout()->insertWidget(0, m_titleLabel, 0, Qt::AlignTop);
    m_contentLabel = new BodyLabel(widget());
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    // The label's own wrapping stays off, because adjustContentSize sets text already wrapped by
    // wrapText.
    m_contentLabel->setWordWrap(false);
    m_contentLabel->setContextMenuPolicy(Qt::CustomContextMenu);
    viewLayout()->insertWidget(1, m_contentLabel, 0, Qt::AlignTop);

    // This minimum also becomes the least width of the frame in adjustContentSize.
    buttonGroup()->setMinimumWidth(280);

    setWindowTitle(title);
    m_titleLabel->setText(title);
    adjustContentSize();

    m_content = content;
    m_contentLabel->setText(content);
    adjustContentSize();
}

void MessageBox::setContentCopyable(bool copyable)
{
    m_contentLabel->setTextInteractionFlags(copyable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
}

void MessageBox::adjustContentSize()
{
    QFrame *frame = widget();
    if (!frame || !m_titleLabel || !m_contentLabel)
        return;
    // The layout stretched the title to the last content width; measured that way a narrower
    // window could never narrow the wrap again, so the title counts with its own width.
    m_titleLabel->adjustSize();
    m_contentLabel->setText(wrapText(m_content, contentWrapWidth(this, m_titleLabel)));
    m_contentLabel->adjustSize();
    // Activating the layout now puts the label's y in place before the height is computed from it.
    if (frame->layout())
        frame->layout()->activate();
    const int buttonRowWidth = buttonGroup() ? buttonGroup()->minimumWidth() : 0;
    // The 48 matches the view layout's 24 px side margins. The height is the label's bottom plus
    // 105, for example 70 + 40 + 105 = 215.
    const int labelWidth = std::max(m_contentLabel->sizeHint().width(), m_titleLabel->sizeHint().width()) + 48;
    frame->setFixedSize(std::max(buttonRowWidth, labelWidth), m_contentLabel->y() + m_contentLabel->height() + 105);
}

bool MessageBox::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *parent = parentWidget();
    // Only resizes of the parent's top-level window trigger a rewrap; every event still reaches
    // the base filter.
    if (parent && watched == parent->window() && event->type() == QEvent::Resize)
        adjustContentSize();
    return MessageBoxBase::eventFilter(watched, event);
}

} // namespace FluentQt

#include "moc_messagebox.cpp"
