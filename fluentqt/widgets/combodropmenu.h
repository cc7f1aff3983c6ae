#pragma once

#include "fluentqt/widgets/comboboxmenu.h"
#include "fluentqt/widgets/comboitem.h"

#include <QList>
#include <QPointer>

#include <functional>

namespace FluentQt {

class ArrowAnimation;

// The drop-menu rules every combo box shares (opening, the toggle, the closing), run on the box's
// own members. A box builds one on the spot; the arrow is null for the editable boxes, which have none.
class ComboDropMenu
{
public:
    ComboDropMenu(QWidget *box, QPointer<ComboBoxMenu> &dropMenu, bool &menuClosedByPress,
                  ArrowAnimation *arrowAni = nullptr);

    // The toggle: the press that has just closed the menu does not reopen it; without an open menu
    // `show` runs; else the open menu closes and the arrow springs back.
    void toggle(const std::function<void()> &show);

    // Opens a menu from `create` with one row per item (nothing without items); a chosen row runs
    // `activate` with its number. The menu remembers how it was closed when it closes.
    void show(const QList<ComboItem> &items, int maxVisibleItems, int currentIndex,
              const std::function<ComboBoxMenu *()> &create, const std::function<void(int)> &activate);

private:
    QWidget *m_box;
    QPointer<ComboBoxMenu> &m_dropMenu;
    bool &m_menuClosedByPress;
    ArrowAnimation *m_arrowAni;
};

// The activation step of a menu row: selects it unless it is current, then reports it, also when it
// already was. `activatedText` is read after the selection.
template <typename Box, typename ActivatedText>
void activateComboRow(Box *box, int index, ActivatedText activatedText)
{
    if (index != box->currentIndex())
        box->setCurrentIndex(index);
    emit box->activated(index);
    emit box->textActivated(activatedText());
}

} // namespace FluentQt
