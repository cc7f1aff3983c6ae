#pragma once

#include "fluentqt/widgets/messageboxbase.h"

#include <QLabel>

namespace FluentQt {

// A message box with a title and a content text wrapped to the width of the parent window.
class MessageBox : public MessageBoxBase
{
    Q_OBJECT
    Q_PROPERTY(QLabel *titleLabel READ titleLabel)
    Q_PROPERTY(QLabel *contentLabel READ contentLabel)

public:
    MessageBox(const QString &title, const QString &content, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *contentLabel() const { return m_contentLabel; }
    QString content() const { return m_content; }

    void setContentCopyable(bool copyable);
    // Re-wraps the content and fixes the centre frame to the labels' size.
    void adjustContentSize();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_content;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_contentLabel = nullptr;
};

} // namespace FluentQt
