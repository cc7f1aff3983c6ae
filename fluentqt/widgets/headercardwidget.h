/*
 * Declares the header card and exposes each of its parts, so callers and subclasses can fill the
 * header and view layouts themselves.
 */
#pragma once

#include "fluentqt/widgets/simplecardwidget.h"

#include <QPointer>

class QHBoxLayout;
class QLabel;

namespace FluentQt {

class CardSeparator;

// A card with a 48 px titled header row, a separator and a content view.
class HeaderCardWidget : public SimpleCardWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)

public:
    explicit HeaderCardWidget(QWidget *parent = nullptr);
    explicit HeaderCardWidget(const QString &title, QWidget *parent = nullptr);

    QString title() const;
    QWidget *headerView() const { return m_headerView; }
    QHBoxLayout *headerLayout() const { return m_headerLayout; }
    CardSeparator *separator() const { return m_separator; }
    QWidget *view() const { return m_view; }
    QHBoxLayout *viewLayout() const { return m_viewLayout; }

public slots:
    void setTitle(const QString &title);

private:
    QWidget *m_headerView = nullptr;
    // Guarded pointer, checked by title() and setTitle() before each use.
    QPointer<QLabel> m_headerLabel;
    CardSeparator *m_separator = nullptr;
    QWidget *m_view = nullptr;
    // Holds the title label first; the constructor gives it a 24 px left margin and a 16 px right
    // margin.
    QHBoxLayout *m_headerLayout = nullptr;
    // Horizontal, with 24 px margins on every side unless a subclass clears them.
    QHBoxLayout *m_viewLayout = nullptr;
};

} // namespace FluentQt
