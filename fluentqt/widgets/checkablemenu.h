#pragma once

#include "fluentqt/widgets/roundmenu.h"

namespace FluentQt {

// A menu whose checked actions show a check mark, or a dot with indicator type 1.
class CheckableMenu : public RoundMenu
{
    Q_OBJECT

public:
    // indicatorType: 1 radio dot, anything else check mark.
    CheckableMenu(const QString &title, QWidget *parent = nullptr, int indicatorType = 0);
    explicit CheckableMenu(QWidget *parent = nullptr);
};

} // namespace FluentQt
