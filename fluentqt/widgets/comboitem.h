#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QVariant>

namespace FluentQt {

// One entry of a combo box's item list.
struct ComboItem
{
    QString text;
    QIcon icon;
    QVariant userData;
    bool isEnabled = true;
};

// The entry at `index`, or an empty one (empty text, null icon, invalid data) outside the list.
inline ComboItem comboItemAt(const QList<ComboItem> &items, int index)
{
    return index >= 0 && index < items.size() ? items.at(index) : ComboItem{};
}

// The first index whose entry satisfies `matches`, else -1.
template <typename Matches>
int findComboItem(const QList<ComboItem> &items, Matches matches)
{
    for (int i = 0; i < items.size(); ++i) {
        if (matches(items.at(i)))
            return i;
    }
    return -1;
}

} // namespace FluentQt
