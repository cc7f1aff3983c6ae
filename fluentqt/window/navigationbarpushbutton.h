#pragma once

#include "fluentqt/window/navigationwidget.h"

#include <QColor>
#include <QIcon>

namespace FluentQt {

// An item of the navigation bar: icon over a caption; selected, it shows its selected icon in
// its selected colour (the accent colour unless set) and its caption only when asked to.
class NavigationBarPushButton : public NavigationWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(bool selectedTextVisible READ isSelectedTextVisible WRITE setSelectedTextVisible)

public:
    NavigationBarPushButton(const QIcon &icon, const QString &text, bool isSelectable,
                            const QIcon &selectedIcon = QIcon(), QWidget *parent = nullptr);

    QIcon icon() const { return m_icon; }
    QIcon selectedIcon() const { return m_selectedIcon; }
    QString text() const { return m_text; }
    bool isSelectedTextVisible() const { return m_selectedTextVisible; }
    QColor lightSelectedColor() const { return m_lightSelectedColor; }
    QColor darkSelectedColor() const { return m_darkSelectedColor; }
    // The colour of the selected icon and bar for the effective theme.
    QColor selectedColor() const;
    // Where the icon is drawn; it moves down to the middle when no caption is shown.
    QRectF iconRect() const;

    QSize sizeHint() const override;

public slots:
    void setText(const QString &text);
    void setIcon(const QIcon &icon);
    void setSelectedIcon(const QIcon &icon);
    void setSelectedTextVisible(bool visible);
    void setSelectedColor(const QColor &light, const QColor &dark);
    void setCompacted(bool compacted) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool isTextShown() const { return !isSelected() || m_selectedTextVisible; }

    QIcon m_icon;
    QIcon m_selectedIcon;
    QString m_text;
    QColor m_lightSelectedColor;
    QColor m_darkSelectedColor;
    bool m_selectedTextVisible = true;
};

} // namespace FluentQt
