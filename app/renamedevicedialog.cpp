#include "app/renamedevicedialog.h"

#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/lineedit.h"
#include "fluentqt/widgets/subtitlelabel.h"

#include <QColor>
#include <QPushButton>
#include <QVBoxLayout>

RenameDeviceDialog::RenameDeviceDialog(const QString &currentName, QWidget *parent)
    : FluentQt::MessageBoxBase(parent)
{
    auto *title = new FluentQt::SubtitleLabel(QStringLiteral("重命名专用设备"), this);
    nameEdit = new FluentQt::LineEdit(this);
    nameEdit->setText(currentName);
    nameEdit->setClearButtonEnabled(true);
    nameEdit->setPlaceholderText(QStringLiteral("输入设备名称"));
    nameEdit->selectAll();
    errorLabel = new FluentQt::CaptionLabel(QStringLiteral("设备名称不能为空"), this);
    errorLabel->setTextColor(QColor(QStringLiteral("#c42b1c")), QColor(QStringLiteral("#ff99a4")));
    errorLabel->hide();

    viewLayout()->addWidget(title);
    viewLayout()->addWidget(nameEdit);
    viewLayout()->addWidget(errorLabel);
    yesButton()->setText(QStringLiteral("保存"));
    cancelButton()->setText(QStringLiteral("取消"));
    view()->setMinimumWidth(380);

    // Typing replaces the name at once: the field, not "保存", has the keyboard when the dialog
    // opens (a line edit without focus loses its selection when its window becomes active), and
    // Return saves through the same check as the button.
    nameEdit->setFocus();
    connect(nameEdit, &QLineEdit::returnPressed, yesButton(), &QPushButton::click);
}

bool RenameDeviceDialog::validate()
{
    const bool empty = nameEdit->text().trimmed().isEmpty();
    nameEdit->setError(empty);
    errorLabel->setVisible(empty);
    // A refusal by the button leaves the keyboard where the name is typed, not on "保存".
    if (empty)
        nameEdit->setFocus(Qt::OtherFocusReason);
    return !empty;
}

#include "moc_renamedevicedialog.cpp"
