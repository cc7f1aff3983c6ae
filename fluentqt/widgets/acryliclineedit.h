#pragma once

#include "fluentqt/widgets/lineedit.h"

namespace FluentQt {

// A line edit whose completion and context menus are acrylic.
class AcrylicLineEdit : public LineEdit
{
    Q_OBJECT

public:
    explicit AcrylicLineEdit(QWidget *parent = nullptr);

    CompleterMenu *createCompleterMenu() override;
    LineEditMenu *createContextMenu() override;
};

} // namespace FluentQt
