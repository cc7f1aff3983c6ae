/*
 * Builds the teaching tip's content view and rearranges it whenever the title, content,
 * closability, tail side or extra widgets change. Text is hard-wrapped by character count, with
 * widths taken from the primary screen. updateLayout pulls the image and the text row out of
 * wherever they were, then rebuilds: the row alone without an image, the image beside the row for
 * Left or Right tails, otherwise above or below it.
 */
#include "fluentqt/extra/teachingtipview.h"

#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/iconwidget.h"
#include "fluentqt/widgets/imagelabel.h"
#include "fluentqt/widgets/transparenttoolbutton.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace FluentQt {

namespace {

QSize primaryAvailableSize()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry().size();
    // Without a primary screen, the size is taken as 1100x700.
    return QSize(1100, 700);
}

// Takes a layout out of the one holding it, so it can be added elsewhere. A layout may only
// have another layout as parent, so it has none until it is attached again.
void detach(QBoxLayout *from, QLayout *layout)
{
    from->removeItem(layout);
    layout->setParent(nullptr);
}

void attach(QBoxLayout *into, QLayout *layout)
{
    layout->setParent(nullptr);
    into->addLayout(layout);
}

} // namespace

QString wrapTeachingTipText(const QString &text, int n)
{
    if (n <= 0 || text.size() <= n)
        return text;
    QStringList lines;
    QString rest = text;
    // With n = 10 on "alpha beta gamma", the scan from index 10 down to 5 finds the blank at 10,
    // giving "alpha beta" and then "gamma"; with no blank in that range, the line is cut hard at
    // n.
    while (rest.size() > n) {
        int cut = n;
        for (int i = n; i >= n / 2; --i) {
            if (rest.at(i).isSpace()) {
                cut = i;
                break;
            }
        }
        lines.append(rest.left(cut).trimmed());
        rest = rest.mid(cut).trimmed();
    }
    if (!rest.isEmpty())
        lines.append(rest);
    return lines.join(QLatin1Char('\n'));
}

int teachingTipTitleWrap(int availableWidth)
{
    // 1920 px gives min(900, 1720) / 10 = 90 for titles and 900 / 9 = 100 for content; 800 px
    // gives 60 and 66.
    return qBound(30, std::min(900, availableWidth - 200) / 10, 120);
}

int teachingTipContentWrap(int availableWidth)
{
    return qBound(30, std::min(900, availableWidth - 200) / 9, 120);
}

TeachingTipView::TeachingTipView(const QString &title, const QString &content, const QIcon &icon, const QImage &image,
                                 bool isClosable, TeachingTipTailPosition tailPosition, QWidget *parent)
    : FlyoutViewBase(parent)
    , m_iconWidget(new IconWidget(this))
    , m_titleLabel(new QLabel(this))
    , m_contentLabel(new QLabel(this))
    , m_imageLabel(new ImageLabel(this))
    , m_closeButton(new TransparentToolButton(fluentIcon(FluentIcon::Close), this))
    , m_vBoxLayout(new QVBoxLayout(this))
    , m_viewLayout(new QHBoxLayout)
    , m_widgetLayout(new QVBoxLayout)
    , m_sideLayout(new QHBoxLayout)
    , m_title(title)
    , m_content(content)
    , m_closable(isClosable)
    , m_tailPosition(tailPosition)
{
    registerTeachingTipTailPositionMetaType();
    setStyleName(this, QStringLiteral("TeachingTipView"));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    m_iconWidget->setIcon(icon);
    m_iconWidget->setFixedWidth(36);
    m_iconWidget->setVisible(!icon.isNull());
    m_imageLabel->setImage(image);
    m_closeButton->setFixedSize(32, 32);
    m_closeButton->setIconSize(QSize(12, 12));
    m_closeButton->setVisible(isClosable);
    // The button only emits the view's closed signal; closing is left to whoever listens.
    connect(m_closeButton, &QAbstractButton::clicked, this, &FlyoutViewBase::closed);

    m_vBoxLayout->setContentsMargins(1, 1, 1, 1);
    m_vBoxLayout->setSpacing(0);
    m_widgetLayout->setContentsMargins(0, 8, 0, 8);
    m_widgetLayout->setSpacing(0);
    m_widgetLayout->addWidget(m_titleLabel);
    m_widgetLayout->addWidget(m_contentLabel);
    m_viewLayout->setSpacing(4);
    m_viewLayout->addWidget(m_iconWidget, 0, Qt::AlignTop);
    m_viewLayout->addLayout(m_widgetLayout, 1);
    m_viewLayout->addWidget(m_closeButton, 0, Qt::AlignTop);
    m_sideLayout->setContentsMargins(0, 0, 0, 0);
    // The side layout is set up but not attached; updateLayout adds it only for a side image.
    m_sideLayout->setSpacing(4);
    m_vBoxLayout->addLayout(m_viewLayout);
    updateLayout();
}

TeachingTipView::~TeachingTipView()
{
    // The side layout is held by no other layout unless a side image uses it.
    if (!m_sideLayout->parent())
        delete m_sideLayout;
}

void TeachingTipView::setTitle(const QString &title)
{
    m_title = title;
    updateLayout();
}

void TeachingTipView::setContent(const QString &content)
{
    m_content = content;
    updateLayout();
}

void TeachingTipView::setClosable(bool closable)
{
    m_closable = closable;
    m_closeButton->setVisible(closable);
    updateLayout();
}

void TeachingTipView::setTailPosition(TeachingTipTailPosition position)
{
    m_tailPosition = position;
    updateLayout();
}

void TeachingTipView::addWidget(QWidget *widget, int stretch, Qt::Alignment alignment)
{
    if (!widget)
        return;
    // Each added widget gets 8 px of space before it, under the title and content.
    m_widgetLayout->addSpacing(8);
    m_widgetLayout->addWidget(widget, stretch, alignment);
    updateLayout();
}

void TeachingTipView::updateLayout()
{
    if (!m_vBoxLayout || !m_viewLayout || !m_widgetLayout || !m_imageLabel || !m_sideLayout)
        return;
    m_titleLabel->setVisible(!m_title.isEmpty());
    m_contentLabel->setVisible(!m_content.isEmpty());
    const QSize screen = primaryAvailableSize();
    m_titleLabel->setText(wrapTeachingTipText(m_title, teachingTipTitleWrap(screen.width())));
    m_contentLabel->setText(wrapTeachingTipText(m_content, teachingTipContentWrap(screen.width())));
    // The icon column is 36 px tall for one line of text and 54 px when both the title and the
    // content show.
    m_iconWidget->setFixedHeight(m_title.isEmpty() || m_content.isEmpty() ? 36 : 54);
    // The left margin shrinks to 5 when an icon fills that side, and the right one to 6 when the
    // close button does.
    m_viewLayout->setContentsMargins(m_iconWidget->icon().isNull() ? 20 : 5, 5, m_closable ? 6 : 20, 5);

    // Every part is first pulled out of any place the last run may have put it, so the branches
    // below can add each part once, in the wanted order.
    m_vBoxLayout->removeWidget(m_imageLabel);
    detach(m_vBoxLayout, m_viewLayout);
    detach(m_vBoxLayout, m_sideLayout);
    m_sideLayout->removeWidget(m_imageLabel);
    detach(m_sideLayout, m_viewLayout);
    // Reparented to this view so the label stays owned while it sits in no layout.
    m_imageLabel->setParent(this);

    if (m_imageLabel->isNull()) {
        m_imageLabel->hide();
        attach(m_vBoxLayout, m_viewLayout);
        return;
    }

    using P = TeachingTipTailPosition;
    const P p = m_tailPosition;
    if (p == P::Left || p == P::Right) {
        // The side image's height is the screen height minus 200, kept within 120..520, but no
        // taller than the text row minus 2; a 1080 px screen and a 90 px row give 88.
        const int height = std::max(1, std::min(std::max(120, std::min(520, screen.height() - 200)),
                                                m_viewLayout->sizeHint().height() - 2));
        m_imageLabel->scaledToHeight(height);
        attach(m_vBoxLayout, m_sideLayout);
        // For a Right tail the image is added before the text row, so it takes the left end of the
        // side layout.
        if (p == P::Right) {
            m_imageLabel->setBorderRadius(8, 0, 8, 0);
            m_sideLayout->addWidget(m_imageLabel);
            attach(m_sideLayout, m_viewLayout);
        } else {
            m_imageLabel->setBorderRadius(0, 8, 0, 8);
            attach(m_sideLayout, m_viewLayout);
            m_sideLayout->addWidget(m_imageLabel);
        }
    } else {
        const int width = std::max(1, std::min(std::max(220, std::min(900, screen.width() - 200)),
                                               m_viewLayout->sizeHint().width() - 2));
        m_imageLabel->scaledToWidth(width);
        // Tails on the top edge, plus LeftTop and RightTop, put the image below the text; all
        // other positions put it above.
        const bool imageBelow =
            p == P::Top || p == P::TopLeft || p == P::TopRight || p == P::LeftTop || p == P::RightTop;
        if (imageBelow) {
            m_imageLabel->setBorderRadius(0, 0, 8, 8);
            attach(m_vBoxLayout, m_viewLayout);
            m_vBoxLayout->addWidget(m_imageLabel);
        } else {
            m_imageLabel->setBorderRadius(8, 8, 0, 0);
            m_vBoxLayout->addWidget(m_imageLabel);
            attach(m_vBoxLayout, m_viewLayout);
        }
    }
    m_imageLabel->show();
}

} // namespace FluentQt

#include "moc_teachingtipview.cpp"
