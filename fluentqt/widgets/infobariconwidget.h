/*
 * Declares the info bar's icon widget: a built-in icon chosen by type or severity, or a custom
 * QIcon, each set through an overloaded slot, with the type also exposed as a property.
 */
#pragma once

#include "fluentqt/widgets/infobartypes.h"

#include <QIcon>
#include <QWidget>

namespace FluentQt {

// The 36 x 36 icon of an info bar.
class InfoBarIconWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(FluentQt::InfoBarIcon icon READ icon WRITE setIcon)

public:
    explicit InfoBarIconWidget(InfoBarIcon icon, QWidget *parent = nullptr);

    InfoBarIcon icon() const { return m_icon; }
    QIcon customIcon() const { return m_customIcon; }

public slots:
    void setIcon(FluentQt::InfoBarIcon icon);
    void setIcon(FluentQt::InfoBarSeverity severity);
    void setIcon(const QIcon &icon);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    InfoBarIcon m_icon;
    QIcon m_customIcon;
};

} // namespace FluentQt
