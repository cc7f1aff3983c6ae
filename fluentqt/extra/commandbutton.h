#pragma once

#include "fluentqt/widgets/transparenttoggletoolbutton.h"

#include <QAction>
#include <QPointer>

namespace FluentQt {

// The button a command bar makes for an action: it mirrors the action's icon, text, tool tip,
// enabled and checked state and triggers it when clicked.
class CommandButton : public TransparentToggleToolButton
{
    Q_OBJECT
    Q_PROPERTY(bool tight READ isTight WRITE setTight)
    Q_PROPERTY(QAction *action READ action WRITE setAction)

public:
    explicit CommandButton(QWidget *parent = nullptr);
    ~CommandButton() override;

    bool isTight() const { return m_tight; }
    QAction *action() const { return m_action; }
    // True when only the icon is painted: no text, or an icon-only style.
    bool isIconOnly() const;

    QSize sizeHint() const override;

public slots:
    void setTight(bool tight);
    void setAction(QAction *action);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshFromAction();

    QPointer<QAction> m_action;
    bool m_tight = false;
};

} // namespace FluentQt
