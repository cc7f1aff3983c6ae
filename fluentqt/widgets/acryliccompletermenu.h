#pragma once

#include "fluentqt/widgets/completermenu.h"

namespace FluentQt {

// A completion menu painted on an acrylic background.
class AcrylicCompleterMenu : public CompleterMenu
{
    Q_OBJECT

public:
    explicit AcrylicCompleterMenu(QLineEdit *lineEdit);
};

} // namespace FluentQt
