#pragma once

#include "fluentqt/window/navigationwidget.h"

#include <QImage>
#include <QPixmap>

namespace FluentQt {

class AvatarWidget;

// A navigation item with a round avatar and, while expanded, a name beside it.
class NavigationAvatarWidget : public NavigationWidget
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)

public:
    explicit NavigationAvatarWidget(const QString &name, QWidget *parent = nullptr);

    QString name() const { return m_name; }
    AvatarWidget *avatar() const { return m_avatar; }

public slots:
    void setName(const QString &name);
    bool setAvatar(const QString &avatarPath);
    void setAvatar(const QPixmap &avatar);
    void setAvatar(const QImage &avatar);
    void setCompacted(bool compacted) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void storeName(const QString &name) { m_name = name; }
    // Radius 12 at (8, 6), where every setAvatar leaves it.
    void placeAvatar();

private:
    QString m_name;
    AvatarWidget *m_avatar = nullptr;
};

} // namespace FluentQt
