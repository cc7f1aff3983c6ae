/*
 * Declares the base setting-card row. Accessors for the trailing layout and the labels let
 * subclasses and callers add controls and restyle the text. title and content are Qt properties
 * whose signals fire only when the text really changes.
 */
#pragma once

#include "fluentqt/foundation/fluenticon.h"

#include <QFrame>
#include <QIcon>

class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;

namespace FluentQt {

class BodyLabel;
class CaptionLabel;

// One row of a settings page: icon, title, optional one-line content and a trailing row of controls.
class SettingCard : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)

public:
    SettingCard(const QIcon &icon, const QString &title, const QString &content, QWidget *parent = nullptr);
    // Renders the FluentIcon with Theme::Auto, then delegates to the QIcon constructor.
    SettingCard(FluentIcon icon, const QString &title, const QString &content, QWidget *parent = nullptr);
    // Builds a card with no icon, title or content, which is 50 px tall.
    explicit SettingCard(QWidget *parent = nullptr);

    QString title() const;
    QString content() const;
    QIcon icon() const { return m_icon; }
    QSize iconSize() const { return m_iconSize; }

    // Controls added here sit to the right of the text, 8 px apart.
    QHBoxLayout *trailingLayout() const { return m_trailingLayout; }
    QLabel *iconLabel() const { return m_iconLabel; }
    BodyLabel *titleLabel() const { return m_titleLabel; }
    CaptionLabel *contentLabel() const { return m_contentLabel; }

signals:
    void titleChanged(const QString &title);
    void contentChanged(const QString &content);

public slots:
    void setTitle(const QString &title);
    void setContent(const QString &content);
    void setIcon(const QIcon &icon);
    void setIcon(FluentQt::FluentIcon icon);
    void setIconSize(const QSize &size);

protected:
    void changeEvent(QEvent *event) override;

private:
    void refreshIcon();
    void refreshContent();

    QIcon m_icon;
    // Size of the rendered pixmap; setIconSize accepts only valid sizes.
    QSize m_iconSize{16, 16};
    QLabel *m_iconLabel = nullptr;
    BodyLabel *m_titleLabel = nullptr;
    CaptionLabel *m_contentLabel = nullptr;
    // Part of m_rowLayout; it is 0 px wide without an icon and 16 px wide with one.
    QSpacerItem *m_iconSpacer = nullptr;
    QVBoxLayout *m_outerLayout = nullptr;
    QHBoxLayout *m_rowLayout = nullptr;
    QVBoxLayout *m_textLayout = nullptr;
    QHBoxLayout *m_trailingLayout = nullptr;
};

} // namespace FluentQt
