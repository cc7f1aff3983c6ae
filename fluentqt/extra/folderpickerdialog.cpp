/*
 * A plain QDialog stacking a title label, a line edit preset to the given folder, and a Done
 * button that accepts the dialog. The caller reads selectedFolder once the dialog has been
 * accepted.
 */
#include "fluentqt/extra/folderpickerdialog.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/lineedit.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace FluentQt {

FolderPickerDialog::FolderPickerDialog(const QString &folder, const QString &title, QWidget *parent)
    : QDialog(parent)
    , m_titleLabel(new QLabel(title, this))
    , m_lineEdit(new LineEdit(folder, this))
    , m_completeButton(new QPushButton(tr("Done"), this))
{
    setWindowTitle(title);
    setStyleName(this, QStringLiteral("FolderPickerDialog"));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_completeButton->setObjectName(QStringLiteral("completeButton"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_lineEdit);
    layout->addWidget(m_completeButton, 0, Qt::AlignRight);
    // Only Done accepts; closing the dialog any other way rejects it, as QDialog does.
    connect(m_completeButton, &QAbstractButton::clicked, this, &QDialog::accept);
}

QString FolderPickerDialog::selectedFolder() const
{
    // Cleaned from the current text on each call, e.g. "/data//x/" gives "/data/x".
    return QDir::cleanPath(m_lineEdit ? m_lineEdit->text() : QString());
}

} // namespace FluentQt

#include "moc_folderpickerdialog.cpp"
