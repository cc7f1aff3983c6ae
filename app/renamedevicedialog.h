#pragma once

#include "fluentqt/widgets/messageboxbase.h"

namespace FluentQt {
class CaptionLabel;
class LineEdit;
} // namespace FluentQt

// Asks for a new name of a dedicated device; a blank name keeps the dialog open with an error.
class RenameDeviceDialog : public FluentQt::MessageBoxBase
{
    Q_OBJECT

public:
    RenameDeviceDialog(const QString &currentName, QWidget *parent);

    bool validate() override;

    FluentQt::LineEdit *nameEdit = nullptr;
    FluentQt::CaptionLabel *errorLabel = nullptr;
};
