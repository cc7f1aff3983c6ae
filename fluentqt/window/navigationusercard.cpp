/*
 * A user card that is a 40 by 36 avatar button when compacted and a 312 by 80 card when expanded,
 * with a bold title and a grey subtitle painted to the right of a larger avatar. The title also
 * serves as the stored name and the avatar's text. Painting reuses the base hover background and
 * draws text only when expanded.
 */
#include "fluentqt/window/navigationusercard.h"

#include "fluentqt/widgets/avatarwidget.h"

#include <QPainter>

#include <algorithm>

namespace FluentQt {

NavigationUserCard::NavigationUserCard(QWidget *parent)
    : NavigationAvatarWidget(QString(), parent)
{
    // Matches the compact size, since the base starts compacted.
    setFixedSize(40, 36);
}

void NavigationUserCard::setTitle(const QString &title)
{
    m_title = title;
    storeName(title);
    avatar()->setText(title);
    update();
}

void NavigationUserCard::setSubtitle(const QString &subtitle)
{
    m_subtitle = subtitle;
    update();
}

void NavigationUserCard::setTitleFontSize(int size)
{
    m_titleFontSize = std::max(size, 1);
    update();
}

void NavigationUserCard::setSubtitleFontSize(int size)
{
    m_subtitleFontSize = std::max(size, 1);
    update();
}

void NavigationUserCard::setAvatarIcon(const QIcon &icon)
{
    // A null icon keeps the current picture; otherwise a 64 px pixmap is taken at the widget's
    // device pixel ratio.
    if (!icon.isNull())
        avatar()->setPixmap(icon.pixmap(QSize(64, 64), devicePixelRatioF(), QIcon::Normal, QIcon::Off));
    update();
}

void NavigationUserCard::setAvatarBackgroundColor(const QColor &light, const QColor &dark)
{
    avatar()->setBackgroundColor(light, dark);
    update();
}

void NavigationUserCard::setCompacted(bool compacted)
{
    // There is no early return, so a repeated call applies the size and avatar position again.
    storeCompacted(compacted);
    if (compacted) {
        avatar()->setRadius(12);
        setFixedSize(40, 36);
        avatar()->move(8, 6);
    } else {
        avatar()->setRadius(32);
        setFixedSize(312, 80);
        // Centres the avatar vertically in the 80 px card.
        avatar()->move(16, (height() - avatar()->height()) / 2);
    }
    update();
}

void NavigationUserCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    if (isPressed())
        painter.setOpacity(0.7);
    paintHoverBackground(&painter);
    if (isCompacted())
        return;

    const int r = avatar()->radius();
    // Example: with radius 32, text starts at 64 + 28 = 92 and is 312 - 64 - 44 = 204 wide, ending
    // 16 px from the right edge.
    const int x = 2 * r + 28;
    const int w = width() - 2 * r - 44;
    QFont titleFont = font();
    titleFont.setPixelSize(m_titleFontSize);
    titleFont.setWeight(QFont::Bold);
    painter.setFont(titleFont);
    painter.setPen(themeGrey(255));
    // The title is bottom-aligned in the upper half, ending 2 px above the middle; the subtitle is
    // top-aligned 2 px below it, so the two lines hug the centre. The title is drawn even when
    // empty.
    painter.drawText(QRectF(x, 0, w, height() * 0.5 - 2), Qt::AlignLeft | Qt::AlignBottom, m_title);

    if (m_subtitle.isEmpty())
        return;
    QFont subtitleFont = font();
    subtitleFont.setPixelSize(m_subtitleFontSize);
    painter.setFont(subtitleFont);
    painter.setPen(themeGrey(150));
    painter.drawText(QRectF(x, height() * 0.5 + 2, w, height() * 0.5 - 2), Qt::AlignLeft | Qt::AlignTop, m_subtitle);
}

} // namespace FluentQt

#include "moc_navigationusercard.cpp"
