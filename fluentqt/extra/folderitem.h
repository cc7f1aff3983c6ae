#pragma once

#include <QWidget>

class QHBoxLayout;

namespace FluentQt {

class BodyLabel;
class ToolButton;

// One folder row of a folder list card: the path and a button that asks to remove it.
class FolderItem : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)

public:
    explicit FolderItem(const QString &path, QWidget *parent = nullptr);

    QString path() const { return m_path; }
    BodyLabel *titleLabel() const { return m_titleLabel; }
    ToolButton *removeButton() const { return m_removeButton; }

signals:
    void pathChanged(const QString &path);
    void removeRequested(const QString &path);

public slots:
    void setPath(const QString &path);

private:
    QString m_path;
    BodyLabel *m_titleLabel = nullptr;
    ToolButton *m_removeButton = nullptr;
    QHBoxLayout *m_hBoxLayout = nullptr;
};

} // namespace FluentQt
