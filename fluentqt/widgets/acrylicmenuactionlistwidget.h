#pragma once

#include "fluentqt/widgets/menuactionlistwidget.h"

#include <memory>

namespace FluentQt {

class AcrylicBrush;
class RoundMenu;

// A menu list painted over a blurred copy of the screen behind the menu.
class AcrylicMenuActionListWidget : public MenuActionListWidget
{
    Q_OBJECT

public:
    explicit AcrylicMenuActionListWidget(RoundMenu *menu);
    ~AcrylicMenuActionListWidget() override;

    AcrylicBrush *acrylicBrush() const { return m_acrylicBrush.get(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<AcrylicBrush> m_acrylicBrush;
};

} // namespace FluentQt
