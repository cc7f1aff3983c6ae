/*
 * Builds flyout content: a 1 px framed column with an optional image on top (top corners rounded
 * 8) and a row below. The row holds an icon, a text column and a close button. The text column
 * gathers the title, the content and any widgets added later, each extra widget after 8 px of
 * space. Parts with no data are hidden rather than left out, so the layout shape is the same for
 * every instance. A click on the close button re-emits closed, which a hosting Flyout turns into a
 * fade-out. On show, the image is scaled to the row's width.
 */
#include "fluentqt/extra/flyoutview.h"

#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/iconwidget.h"
#include "fluentqt/widgets/imagelabel.h"
#include "fluentqt/widgets/transparenttoolbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace FluentQt {

FlyoutView::FlyoutView(QWidget *parent)
    : FlyoutViewBase(parent)
{
}

FlyoutView::FlyoutView(const QString &title, const QString &content, const QIcon &icon, const QImage &image,
                       bool isClosable, QWidget *parent)
    : FlyoutViewBase(parent)
    , m_imageLabel(new ImageLabel(this))
    , m_viewLayout(new QHBoxLayout)
    , m_widgetLayout(new QVBoxLayout)
    , m_vBoxLayout(new QVBoxLayout(this))
    , m_iconWidget(new IconWidget(this))
    , m_titleLabel(new QLabel(title, this))
    , m_contentLabel(new QLabel(content, this))
    , m_closeButton(new TransparentToolButton(fluentIcon(FluentIcon::Close), this))
{
    // The template's title and content rules key on this name.
    setStyleName(this, QStringLiteral("FlyoutView"));

    m_vBoxLayout->setContentsMargins(1, 1, 1, 1);
    m_vBoxLayout->setSpacing(0);
    m_imageLabel->setImage(image);
    m_imageLabel->setBorderRadius(8, 8, 0, 0);
    // A null image hides the label, so a text-only view has no empty band above the row.
    m_imageLabel->setVisible(!image.isNull());
    m_vBoxLayout->addWidget(m_imageLabel);
    m_vBoxLayout->addLayout(m_viewLayout);

    // Example: with an icon and a close button the margins are 12, 14, 6, 14. The right side is
    // narrow because the 32 px button already has space around its 12 px icon; with neither, both
    // sides are 16.
    m_viewLayout->setContentsMargins(icon.isNull() ? 16 : 12, 14, isClosable ? 6 : 16, 14);
    m_viewLayout->setSpacing(10);
    m_iconWidget->setIcon(icon);
    m_iconWidget->setFixedSize(20, 20);
    m_iconWidget->setVisible(!icon.isNull());
    m_viewLayout->addWidget(m_iconWidget, 0, Qt::AlignTop);

    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    // Empty texts hide their labels, so an empty title adds no blank line above the content.
    m_titleLabel->setVisible(!title.isEmpty());
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    m_contentLabel->setWordWrap(true);
    m_contentLabel->setVisible(!content.isEmpty());
    m_widgetLayout->setContentsMargins(0, 0, 0, 0);
    m_widgetLayout->setSpacing(0);
    m_widgetLayout->addWidget(m_titleLabel);
    m_widgetLayout->addWidget(m_contentLabel);
    // Stretch 1 gives the text column all spare width, keeping the icon and button at their fixed
    // sizes.
    m_viewLayout->addLayout(m_widgetLayout, 1);

    m_closeButton->setFixedSize(32, 32);
    m_closeButton->setIconSize(QSize(12, 12));
    m_closeButton->setVisible(isClosable);
    m_viewLayout->addWidget(m_closeButton, 0, Qt::AlignTop);
    // Signal-to-signal connection: the click is forwarded as this view's closed.
    connect(m_closeButton, &QAbstractButton::clicked, this, &FlyoutViewBase::closed);
}

void FlyoutView::addWidget(QWidget *widget, int stretch, Qt::Alignment alignment)
{
    // m_widgetLayout is null after the parent-only constructor, so nothing is added there.
    if (!widget || !m_widgetLayout)
        return;
    // Each added widget is preceded by 8 px, including the first one after the content label.
    m_widgetLayout->addSpacing(8);
    m_widgetLayout->addWidget(widget, stretch, alignment);
    adjustSize();
}

void FlyoutView::showEvent(QShowEvent *event)
{
    FlyoutViewBase::showEvent(event);
    // Runs after the row has a size hint, so the image width matches the text row; the max keeps
    // the width at least 1.
    if (m_imageLabel && !m_imageLabel->isNull())
        m_imageLabel->scaledToWidth(std::max(1, m_viewLayout ? m_viewLayout->sizeHint().width() : 1));
    adjustSize();
}

} // namespace FluentQt

#include "moc_flyoutview.cpp"
