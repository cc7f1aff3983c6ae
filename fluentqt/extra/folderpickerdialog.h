/*
 * Declares a dialog for typing one folder path. Its accessors expose the child widgets, which the
 * dialog creates with itself as parent.
 */
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace FluentQt {

// Asks for one folder path; selectedFolder is the typed path, cleaned.
class FolderPickerDialog : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString selectedFolder READ selectedFolder)

public:
    FolderPickerDialog(const QString &folder, const QString &title, QWidget *parent = nullptr);

    // Computed from the line edit's text each time it is called, not stored.
    QString selectedFolder() const;
    QLabel *titleLabel() const { return m_titleLabel; }
    QLineEdit *lineEdit() const { return m_lineEdit; }
    QPushButton *completeButton() const { return m_completeButton; }

private:
    QLabel *m_titleLabel = nullptr;
    QLineEdit *m_lineEdit = nullptr;
    QPushButton *m_completeButton = nullptr;
};

} // namespace FluentQt
