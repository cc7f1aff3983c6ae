/*
 * Declares the icon badge; changing its icon emits iconChanged, while changing the icon size only
 * repaints.
 */
#pragma once

#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/widgets/infobadge.h"

#include <QIcon>

namespace FluentQt {

// A 16 x 16 disc in the level colour with an icon in its centre.
class IconInfoBadge : public InfoBadge
{
    Q_OBJECT
    Q_PROPERTY(QIcon icon READ icon WRITE setIcon NOTIFY iconChanged)
    Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize)

public:
    explicit IconInfoBadge(QWidget *parent = nullptr);

    QIcon icon() const { return m_icon; }
    QSize iconSize() const { return m_iconSize; }
    QSize sizeHint() const override;

public slots:
    void setIcon(const QIcon &icon);
    void setIcon(FluentQt::FluentIcon icon);
    void setIconSize(const QSize &size);

signals:
    void iconChanged(const QIcon &icon);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;
    // Half the badge side, which leaves a 4 px ring of colour around the icon.
    QSize m_iconSize = QSize(8, 8);
};

} // namespace FluentQt
