/*
 * Declares the icon widget, whose icon property notifies through iconChanged and whose icon size
 * also drives its size hint.
 */
#pragma once

#include "fluentqt/foundation/fluenticon.h"

#include <QIcon>
#include <QWidget>

namespace FluentQt {

// Paints one icon centred in its area, at most at its icon size.
class IconWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QIcon icon READ icon WRITE setIcon NOTIFY iconChanged)
    Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize)

public:
    explicit IconWidget(QWidget *parent = nullptr);

    QIcon icon() const { return m_icon; }
    QSize iconSize() const { return m_iconSize; }
    QSize sizeHint() const override;

signals:
    void iconChanged(const QIcon &icon);

public slots:
    void setIcon(const QIcon &icon);
    void setIcon(FluentQt::FluentIcon icon);
    void setIconSize(const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;
    // Matches the 20 x 20 floor in sizeHint.
    QSize m_iconSize{20, 20};
};

} // namespace FluentQt
