#pragma once

#include <QWidget>

namespace FluentQt {

class BodyLabel;
class CaptionLabel;

// One row of a group header card: a title above a content text.
class CardGroupWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString content READ content WRITE setContent)

public:
    explicit CardGroupWidget(QWidget *parent = nullptr);

    QString title() const;
    QString content() const;

public slots:
    void setTitle(const QString &title);
    void setContent(const QString &content);

private:
    BodyLabel *m_titleLabel = nullptr;
    CaptionLabel *m_contentLabel = nullptr;
};

} // namespace FluentQt
