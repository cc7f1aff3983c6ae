#pragma once

#include "fluentqt/widgets/roundmenu.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

class QAbstractButton;

namespace FluentQt {

// A main widget at the left and a narrow drop button at the right that opens the flyout menu.
class SplitWidgetBase : public QWidget
{
    Q_OBJECT

public:
    explicit SplitWidgetBase(QWidget *parent = nullptr);

    QWidget *widget() const { return m_widget; }
    QToolButton *dropButton() const { return m_dropButton; }
    RoundMenu *flyout() const { return m_flyout; }
    QHBoxLayout *hBoxLayout() const { return m_hBoxLayout; }

signals:
    void dropDownClicked();

public slots:
    void setWidget(QWidget *widget);
    void setDropButton(QToolButton *button);
    void setDropIcon(const QIcon &icon);
    void setDropIconSize(const QSize &size);
    void setFlyout(FluentQt::RoundMenu *flyout);
    void showFlyout();
    void setDropDownMenu(FluentQt::RoundMenu *menu);

protected:
    // Both parts equally high: at least 32 px, or as high as the main widget wants.
    void syncDropButtonSize();

    // The main button's own icon for library buttons, else the QAbstractButton icon; then re-sync.
    void setMainButtonIcon(QAbstractButton *button, const QIcon &icon);
    static QIcon mainButtonIcon(const QAbstractButton *button);
    void setMainButtonIconSize(QAbstractButton *button, const QSize &size);

private:
    void connectDropButton();

    QPointer<QWidget> m_widget;
    QPointer<QToolButton> m_dropButton;
    // Not owned: a menu deletes itself on close.
    QPointer<RoundMenu> m_flyout;
    QPointer<QHBoxLayout> m_hBoxLayout;
};

} // namespace FluentQt
