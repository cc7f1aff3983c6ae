/*
 * Declares the icon button used inside line edits. It keeps a library icon id with its resolved
 * icon, a flag that chooses which of the two paintEvent draws, a pressed flag for dimming and an
 * optional bound QAction.
 */
#pragma once

#include "fluentqt/foundation/fluenticon.h"

#include <QIcon>
#include <QToolButton>

class QAction;

namespace FluentQt {

// The small icon button inside a line edit's frame (clear, search, reveal, drop-down).
class LineEditButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QAction *action READ action WRITE setAction)
    Q_PROPERTY(bool isPressed READ isPressed)

public:
    explicit LineEditButton(FluentIcon icon, QWidget *parent = nullptr);

    QAction *action() const { return m_action; }
    bool isPressed() const { return m_isPressed; }
    QIcon buttonIcon() const { return m_icon; }
    FluentIcon iconId() const { return m_iconId; }
    bool usesFluentIcon() const { return m_usesFluentIcon; }

    void setAction(QAction *action);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void syncFromAction();

    QIcon m_icon;
    FluentIcon m_iconId;
    // Turned off for good once an action is synced, after which the action's icon is drawn as it
    // is.
    bool m_usesFluentIcon = true;
    QAction *m_action = nullptr;
    bool m_isPressed = false;
};

} // namespace FluentQt
