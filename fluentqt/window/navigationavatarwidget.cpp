/*
 * Builds a navigation item that shows an AvatarWidget child at (8, 6) with radius 12 and, while
 * expanded, the name to its right. The name is kept both in m_name, which is what gets painted,
 * and in the avatar's text. Every image setter re-places the avatar afterwards. setCompacted
 * switches the fixed width between 40 and 312 while the height stays 36.
 */
#include "fluentqt/window/navigationavatarwidget.h"

#include "fluentqt/widgets/avatarwidget.h"

#include <QPainter>

namespace FluentQt {

NavigationAvatarWidget::NavigationAvatarWidget(const QString &name, QWidget *parent)
    : NavigationWidget(true, parent)
    , m_name(name)
    , m_avatar(new AvatarWidget(this))
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    m_avatar->setRadius(12);
    m_avatar->setText(name);
    m_avatar->move(8, 6);
    // 40 × 36 is the compact size. setCompacted widens it to 312 when expanded.
    setFixedSize(40, 36);
}

void NavigationAvatarWidget::setName(const QString &name)
{
    m_name = name;
    m_avatar->setText(name);
    update();
}

void NavigationAvatarWidget::placeAvatar()
{
    m_avatar->setRadius(12);
    m_avatar->move(8, 6);
    update();
}

bool NavigationAvatarWidget::setAvatar(const QString &avatarPath)
{
    // The load result is returned only after placeAvatar, so a failed path still resets the radius
    // and position.
    const bool ok = m_avatar->setImagePath(avatarPath);
    placeAvatar();
    return ok;
}

void NavigationAvatarWidget::setAvatar(const QPixmap &avatar)
{
    m_avatar->setPixmap(avatar);
    placeAvatar();
}

void NavigationAvatarWidget::setAvatar(const QImage &avatar)
{
    m_avatar->setImage(avatar);
    placeAvatar();
}

void NavigationAvatarWidget::setCompacted(bool compacted)
{
    storeCompacted(compacted);
    setFixedSize(compacted ? 40 : 312, 36);
    m_avatar->move(8, 6);
    update();
}

void NavigationAvatarWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    if (isPressed())
        painter.setOpacity(0.7);
    paintHoverBackground(&painter);
    // The name box starts at x 44 and ends 8 px before the right edge. For example, an expanded
    // width of 312 gives 312 − 52 = 260 px for the text.
    if (isCompacted() || m_name.isEmpty())
        return;
    painter.setPen(themeGrey(255));
    painter.setFont(font());
    painter.drawText(QRect(44, 0, width() - 52, height()), Qt::AlignVCenter, m_name);
}

} // namespace FluentQt

#include "moc_navigationavatarwidget.cpp"
