/*
 * Implements a completion popup for a line edit. setCompletion rebuilds one text action per row of
 * a model column and remembers each row's model index. popup places the menu below or above the
 * edit, whichever shows more of it, then hands focus back to the edit. selectItem writes the
 * chosen text into the edit and emits the text and the model index, while key presses on the menu
 * are forwarded to the edit so typing goes on.
 */
#include "fluentqt/widgets/completermenu.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/indicatormenuitemdelegate.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

namespace FluentQt {

// Created with no parent; the edit is kept only as the target of text and forwarded keys.
CompleterMenu::CompleterMenu(QLineEdit *lineEdit)
    : RoundMenu(QString(), nullptr)
    , m_lineEdit(lineEdit)
{
    view()->setViewportMargins(0, 2, 0, 6);
    setUpView();
    setItemHeight(33);
    // Filtering its own events lets eventFilter see each key press the menu receives.
    installEventFilter(this);
}

void CompleterMenu::setUpView()
{
    view()->setObjectName(QStringLiteral("completerListWidget"));
    view()->setItemDelegate(new IndicatorMenuItemDelegate(view()));
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

bool CompleterMenu::setCompletion(QAbstractItemModel *model, int column)
{
    // The indexes are rebuilt on every call, even when the actions are kept below.
    m_indexes.clear();
    QStringList items;
    if (model) {
        // A null model leaves an empty list, which makes popup close the menu.
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, column);
            items.append(index.data(Qt::DisplayRole).toString());
            m_indexes.append(index);
        }
    }
    // The same texts on a visible menu keep the actions and return false; a hidden menu is always
    // rebuilt.
    if (items == m_items && isVisible())
        return false;
    const QList<QAction *> old = menuActions();
    clear();
    // The old actions are deleted only after they are removed from the menu.
    qDeleteAll(old);
    m_items = items;
    for (int j = 0; j < m_items.size(); ++j) {
        QAction *action = addTextAction(m_items.at(j));
        // j is captured per row, and the bound check guards against a list that changed since.
        connect(action, &QAction::triggered, this, [this, j] {
            close();
            if (j < m_items.size())
                selectItem(m_items.at(j), j);
        });
    }
    return true;
}

void CompleterMenu::popup()
{
    if (m_items.isEmpty() || !m_lineEdit) {
        close();
        return;
    }
    QLineEdit *edit = m_lineEdit;
    const int w = edit->width();
    // Only widens the list: one already wider than the edit keeps its width.
    if (view()->width() < w) {
        view()->setMinimumWidth(w);
        adjustSize();
    }
    const QMargins margins = menuLayout() ? menuLayout()->contentsMargins() : QMargins();
    // Centres the menu on the edit: a 200 px edit, a 220 px menu and a 12 px left margin give x =
    // 12 + 100 - 110 = 2.
    const int x = margins.left() + w / 2 - width() / 2;
    const QPoint down = edit->mapToGlobal(QPoint(x, edit->height() - margins.top() + 2));
    const QPoint up = edit->mapToGlobal(QPoint(x, 7));
    const int hd = view()->visibleHeightAt(down, MenuAnimationType::FadeInDropDown);
    const int hu = view()->visibleHeightAt(up, MenuAnimationType::FadeInPullUp);
    // Drops down when that shows at least as many pixels as pulling up, so ties go down.
    const bool dropDown = hd >= hu;
    const QPoint pos = dropDown ? down : up;
    const MenuAnimationType type = dropDown ? MenuAnimationType::FadeInDropDown : MenuAnimationType::FadeInPullUp;
    view()->adjustSizeAt(pos, type);
    // The dropDown property plus a re-polish lets style sheets style the two directions
    // differently.
    view()->setProperty("dropDown", dropDown);
    repolishWidget(view());
    adjustSize();
    exec(pos, true, type);
    // Focus is then taken off the menu and its list and put back on the edit.
    view()->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::NoFocus);
    edit->setFocus(Qt::OtherFocusReason);
}

void CompleterMenu::selectItem(const QString &text, int row)
{
    if (m_lineEdit)
        m_lineEdit->setText(text);
    // activated is emitted even when the edit is gone.
    emit activated(text);
    // The index signal is sent only for rows within the stored indexes.
    if (row >= 0 && row < m_indexes.size())
        emit indexActivated(m_indexes.at(row));
}

bool CompleterMenu::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the menu itself are handled here.
    if (watched != this || event->type() != QEvent::KeyPress)
        return RoundMenu::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Every key goes to the edit first, Escape and Enter included.
    if (m_lineEdit)
        QCoreApplication::sendEvent(m_lineEdit, key);
    if (key->key() == Qt::Key_Escape)
        close();
    // Enter with a valid current row picks that row and consumes the key; without one, the key
    // goes on to the base filter.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        const int row = view()->currentRow();
        if (row >= 0 && row < m_items.size()) {
            close();
            selectItem(m_items.at(row), row);
            return true;
        }
    }
    return RoundMenu::eventFilter(watched, event);
}

} // namespace FluentQt

#include "moc_completermenu.cpp"
