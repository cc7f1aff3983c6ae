/*
 * Declares the info bar: a QFrame built from a type, title, content, orientation, closable flag,
 * duration and position. Static factories take the same arguments, and static width helpers work
 * without an instance. Its child widgets, opacity effect and animation are exposed read-only
 * through getters. Closing the bar emits closedSignal, which InfoBarManager::add connects to
 * remove, so the manager restacks the other bars of the same parent.
 */
#pragma once

#include "fluentqt/widgets/infobartypes.h"

#include <QFrame>

class QBoxLayout;
class QGraphicsOpacityEffect;
class QHBoxLayout;
class QLabel;
class QPropertyAnimation;

namespace FluentQt {

class InfoBarIconWidget;
class TransparentToolButton;

// A transient notification bar laid over its parent: icon, title, content and close button.
// It fades out after its duration, deletes itself when closed and is stacked by the
// placement manager of its position.
class InfoBar : public QFrame
{
    Q_OBJECT

public:
    InfoBar(InfoBarIcon type, const QString &title, const QString &content, Qt::Orientation orient = Qt::Horizontal,
            bool isClosable = true, int duration = 1000, InfoBarPosition position = InfoBarPosition::TopRight,
            QWidget *parent = nullptr);

    static InfoBar *create(InfoBarIcon type, const QString &title, const QString &content,
                           Qt::Orientation orient = Qt::Horizontal, bool isClosable = true, int duration = 1000,
                           InfoBarPosition position = InfoBarPosition::TopRight, QWidget *parent = nullptr);
    // Takes no type argument, so the factory fixes the type itself; otherwise the arguments match
    // create.
    static InfoBar *error(const QString &title, const QString &content, Qt::Orientation orient = Qt::Horizontal,
                          bool isClosable = true, int duration = 1000,
                          InfoBarPosition position = InfoBarPosition::TopRight, QWidget *parent = nullptr);
    static InfoBar *success(const QString &title, const QString &content, Qt::Orientation orient = Qt::Horizontal,
                            bool isClosable = true, int duration = 1000,
                            InfoBarPosition position = InfoBarPosition::TopRight, QWidget *parent = nullptr);

    // Display columns of the title and the content for a parent of the given width (-1: none).
    static int titleLimit(int parentWidth);
    // Takes the same parent width as titleLimit, with -1 for no parent.
    static int contentLimit(int parentWidth);
    // The display-width wrap, where only a line feed ends a line.
    static QString wrapBarText(const QString &text, int width);

    InfoBarIcon type() const { return m_type; }
    QString title() const { return m_title; }
    QString content() const { return m_content; }
    Qt::Orientation orient() const { return m_orient; }
    bool isClosable() const { return m_isClosable; }
    int duration() const { return m_duration; }
    InfoBarPosition position() const { return m_position; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *contentLabel() const { return m_contentLabel; }
    InfoBarIconWidget *iconWidget() const { return m_iconWidget; }
    TransparentToolButton *closeButton() const { return m_closeButton; }
    QGraphicsOpacityEffect *opacityEffect() const { return m_opacityEffect; }
    QPropertyAnimation *opacityAni() const { return m_opacityAni; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // InfoBarManager::add connects this to remove, which takes the bar out of its parent's stack
    // and retargets the drop animations of the bars still there.
    void closedSignal();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void adjustText();
    void fadeOut();

    InfoBarIcon m_type;
    QString m_title;
    QString m_content;
    Qt::Orientation m_orient;
    bool m_isClosable;
    int m_duration;
    // One of the six placed positions or None; InfoBarManager::instance returns no manager for
    // None.
    InfoBarPosition m_position;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_contentLabel = nullptr;
    InfoBarIconWidget *m_iconWidget = nullptr;
    TransparentToolButton *m_closeButton = nullptr;
    QHBoxLayout *m_hBoxLayout = nullptr;
    // Held as the base QBoxLayout rather than QHBoxLayout, so it can be a box of either direction.
    QBoxLayout *m_textLayout = nullptr;
    QGraphicsOpacityEffect *m_opacityEffect = nullptr;
    QPropertyAnimation *m_opacityAni = nullptr;
};

} // namespace FluentQt
