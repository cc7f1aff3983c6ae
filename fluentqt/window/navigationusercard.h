/*
 * Declares the user card's title and subtitle, their pixel font sizes and avatar setters, all
 * settable as slots.
 */
#pragma once

#include "fluentqt/window/navigationavatarwidget.h"

#include <QColor>
#include <QIcon>

namespace FluentQt {

// An avatar item that, expanded, becomes an 80 px card with a large avatar, title and subtitle.
class NavigationUserCard : public NavigationAvatarWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString subtitle READ subtitle WRITE setSubtitle)

public:
    explicit NavigationUserCard(QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    int titleFontSize() const { return m_titleFontSize; }
    int subtitleFontSize() const { return m_subtitleFontSize; }

public slots:
    // Also sets the avatar's text.
    void setTitle(const QString &title);
    void setSubtitle(const QString &subtitle);
    // Sizes below 1 are raised to 1; the same holds for the subtitle.
    void setTitleFontSize(int size);
    void setSubtitleFontSize(int size);
    // A null icon leaves the avatar unchanged.
    void setAvatarIcon(const QIcon &icon);
    // One background colour for the light theme and one for the dark.
    void setAvatarBackgroundColor(const QColor &light, const QColor &dark);
    // Switches between the 40 by 36 button and the 312 by 80 card.
    void setCompacted(bool compacted) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_subtitle;
    // Pixel sizes: 14 for the title and 12 for the subtitle.
    int m_titleFontSize = 14;
    int m_subtitleFontSize = 12;
};

} // namespace FluentQt
