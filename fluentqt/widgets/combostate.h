#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>

class QEvent;
class QWidget;

namespace FluentQt {

class LineEdit;
class LineEditButton;

// Follows the pressed and hover looks of a combo box: mouse press and release set `isPressed` to
// "is a press", enter and leave set `isHover` to "is an enter". True for those four events.
bool trackComboPressHover(const QEvent *event, bool &isPressed, bool &isHover);

// Switches the placeholder look of a combo box: false when `isPlaceholder` equals `state`; else
// stores it, sets the "isPlaceholderText" property and re-polishes the box.
bool switchComboPlaceholderLook(QWidget *box, bool &state, bool isPlaceholder);

// The drop button of the editable boxes, added right-aligned to the edit's button row.
LineEditButton *addComboDropButton(LineEdit *box);

// Attaches `model` to a model combo box: the old connections go, a model without parent becomes the
// box's child and its row, data and reset signals reach the handlers. False when it is already attached.
template <typename Box, typename Inserted, typename Removed, typename Changed, typename Reset>
bool attachComboModel(Box *box, QPointer<QAbstractItemModel> &current, QList<QMetaObject::Connection> &connections,
                      QAbstractItemModel *model, Inserted onRowsInserted, Removed onRowsRemoved,
                      Changed onDataChanged, Reset onModelReset)
{
    if (model == current)
        return false;
    for (const QMetaObject::Connection &connection : std::as_const(connections))
        QObject::disconnect(connection);
    connections.clear();
    current = model;
    if (model) {
        if (!model->parent())
            model->setParent(box);
        connections = {
            QObject::connect(model, &QAbstractItemModel::rowsInserted, box, onRowsInserted),
            QObject::connect(model, &QAbstractItemModel::rowsRemoved, box, onRowsRemoved),
            QObject::connect(model, &QAbstractItemModel::dataChanged, box, onDataChanged),
            QObject::connect(model, &QAbstractItemModel::modelReset, box, onModelReset),
        };
    }
    return true;
}

} // namespace FluentQt
