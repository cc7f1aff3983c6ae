/*
 * Lays out one settings row: an optional icon, a title over an optional caption, and a
 * right-aligned trailing layout where subclasses put their controls. The icon is kept as a QIcon
 * and drawn into a label as a pixmap by refreshIcon. That runs again when the icon or its size
 * changes, when the theme changes, and when the enabled state or palette changes. refreshContent
 * fixes the card height by whether the caption has text. Every constructor ends in the QIcon one,
 * which builds all labels and layouts before any setter runs.
 */
#include "fluentqt/extra/settingcard.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/captionlabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace FluentQt {

SettingCard::SettingCard(const QIcon &icon, const QString &title, const QString &content, QWidget *parent)
    : QFrame(parent)
{
    m_iconLabel = new QLabel(this);
    // The label starts at the default 16x16 size and stays hidden until refreshIcon finds a
    // non-null icon.
    m_iconLabel->setFixedSize(m_iconSize);
    m_iconLabel->setScaledContents(false);
    m_iconLabel->hide();

    m_titleLabel = new BodyLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("SettingCardTitle"));
    m_contentLabel = new CaptionLabel(this);
    m_contentLabel->setObjectName(QStringLiteral("SettingCardContent"));
    m_contentLabel->setWordWrap(false);
    m_contentLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    // Gives the 16 px gap between icon and text only while an icon is shown; it starts at zero
    // width.
    m_iconSpacer = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);

    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    m_outerLayout->setSpacing(0);
    m_rowLayout = new QHBoxLayout;
    m_rowLayout->setContentsMargins(16, 0, 16, 0);
    m_rowLayout->setSpacing(0);
    m_rowLayout->setAlignment(Qt::AlignVCenter);
    m_textLayout = new QVBoxLayout;
    m_textLayout->setContentsMargins(0, 0, 0, 0);
    m_textLayout->setSpacing(0);
    m_textLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_trailingLayout = new QHBoxLayout;
    m_trailingLayout->setContentsMargins(0, 0, 0, 0);
    m_trailingLayout->setSpacing(8);
    m_trailingLayout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_outerLayout->addLayout(m_rowLayout);
    m_rowLayout->addWidget(m_iconLabel, 0, Qt::AlignVCenter);
    m_rowLayout->addItem(m_iconSpacer);
    // Stretch 1 lets the text column take the spare width, which pushes the trailing controls to
    // the right edge.
    m_rowLayout->addLayout(m_textLayout, 1);
    m_rowLayout->addSpacing(16);
    m_rowLayout->addLayout(m_trailingLayout, 0);
    m_textLayout->addWidget(m_titleLabel, 0, Qt::AlignLeft);
    m_textLayout->addWidget(m_contentLabel, 0, Qt::AlignLeft);

    setFrameShape(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The caption is still empty here, and setContent returns early on an empty string, so this
    // call is what gives an empty card its 50 px height.
    refreshContent();

    setStyleName(this, QStringLiteral("SettingCard"));
    // A theme change redraws the icon pixmap under the new theme.
    connect(ThemeManager::instance(), &ThemeManager::effectiveThemeChanged, this, &SettingCard::refreshIcon);

    // The setters run last, so every label and layout already exists. An empty title or content
    // leaves its label unchanged and emits nothing.
    setIcon(icon);
    setTitle(title);
    setContent(content);
}

SettingCard::SettingCard(FluentIcon icon, const QString &title, const QString &content, QWidget *parent)
    : SettingCard(fluentIcon(icon, Theme::Auto), title, content, parent)
{
}

SettingCard::SettingCard(QWidget *parent)
    : SettingCard(QIcon(), QString(), QString(), parent)
{
}

QString SettingCard::title() const
{
    return m_titleLabel ? m_titleLabel->text() : QString();
}

QString SettingCard::content() const
{
    return m_contentLabel ? m_contentLabel->text() : QString();
}

void SettingCard::setTitle(const QString &title)
{
    if (!m_titleLabel || m_titleLabel->text() == title)
        return;
    m_titleLabel->setText(title);
    emit titleChanged(title);
}

void SettingCard::setContent(const QString &content)
{
    if (!m_contentLabel || m_contentLabel->text() == content)
        return;
    m_contentLabel->setText(content);
    refreshContent();
    emit contentChanged(content);
}

void SettingCard::refreshContent()
{
    // Empty caption text hides the label and makes the card 50 px tall; any text makes it 70 px.
    const bool hasContent = !m_contentLabel->text().isEmpty();
    m_contentLabel->setVisible(hasContent);
    setFixedHeight(hasContent ? 70 : 50);
}

void SettingCard::setIcon(const QIcon &icon)
{
    // Icons are compared by cacheKey, so the same icon or a copy sharing its data is skipped. Two
    // separate QIcons holding the same image still count as a change.
    if (icon.cacheKey() == m_icon.cacheKey())
        return;
    m_icon = icon;
    refreshIcon();
}

void SettingCard::setIcon(FluentIcon icon)
{
    setIcon(fluentIcon(icon, Theme::Auto));
}

void SettingCard::setIconSize(const QSize &size)
{
    // Invalid sizes, such as ones with a negative side, are ignored.
    if (!size.isValid() || size == m_iconSize)
        return;
    m_iconSize = size;
    if (m_iconLabel)
        m_iconLabel->setFixedSize(size);
    refreshIcon();
}

void SettingCard::refreshIcon()
{
    // Guards against a call before the constructor has built the labels and layouts.
    if (!m_iconLabel || !m_rowLayout)
        return;
    if (m_icon.isNull()) {
        m_iconLabel->clear();
        m_iconLabel->hide();
        m_iconSpacer->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    } else {
        m_iconLabel->show();
        // The pixmap is rendered at the widget's device pixel ratio so it stays sharp on high-DPI
        // screens, and in Disabled mode while the card is disabled.
        m_iconLabel->setPixmap(m_icon.pixmap(m_iconSize, devicePixelRatioF(),
                                             isEnabled() ? QIcon::Normal : QIcon::Disabled, QIcon::Off));
        m_iconSpacer->changeSize(16, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    }
    // The spacer's new width takes effect only after the layout is invalidated.
    m_rowLayout->invalidate();
}

void SettingCard::changeEvent(QEvent *event)
{
    // An enabled change swaps between the normal and disabled pixmap; a palette change re-renders
    // with the new colours.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        refreshIcon();
    QFrame::changeEvent(event);
}

} // namespace FluentQt

#include "moc_settingcard.cpp"
