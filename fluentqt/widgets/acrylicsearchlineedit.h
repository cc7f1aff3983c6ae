#pragma once

#include "fluentqt/widgets/searchlineedit.h"

namespace FluentQt {

// A search edit whose completion and context menus are acrylic.
class AcrylicSearchLineEdit : public SearchLineEdit
{
    Q_OBJECT

public:
    explicit AcrylicSearchLineEdit(QWidget *parent = nullptr);

    CompleterMenu *createCompleterMenu() override;
    LineEditMenu *createContextMenu() override;
};

} // namespace FluentQt
