/*
 * Declares the row widget of an expandable group card. Title and content are properties stored in
 * its labels, and the icon can be given either as a QIcon or as a FluentIcon.
 */
#pragma once

#include "fluentqt/foundation/fluenticon.h"

#include <QIcon>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace FluentQt {

class IconWidget;

// One row inside an expandable group card: icon, title, optional content and a control at the right.
class GroupWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString content READ content WRITE setContent)

public:
    // widget, when not null, is placed to the right of the text; content may be empty, which hides
    // its label.
    GroupWidget(const QIcon &icon, const QString &title, const QString &content, QWidget *widget = nullptr,
                QWidget *parent = nullptr);

    // Read back from the label, or empty when there is no label.
    QString title() const;
    QString content() const;
    IconWidget *iconWidget() const { return m_iconWidget; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *contentLabel() const { return m_contentLabel; }

public slots:
    void setTitle(const QString &title);
    void setContent(const QString &content);
    void setIcon(const QIcon &icon);
    void setIcon(FluentQt::FluentIcon icon);
    void setIconSize(const QSize &size);

private:
    IconWidget *m_iconWidget = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_contentLabel = nullptr;
    QHBoxLayout *m_hBoxLayout = nullptr;
};

} // namespace FluentQt
