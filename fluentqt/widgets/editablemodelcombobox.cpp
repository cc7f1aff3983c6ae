/*
 * An editable combo box over any QAbstractItemModel, starting with a QStandardItemModel that it
 * owns. Items are the rows of column 0, text matching uses EditRole, and m_currentIndex is a row
 * number. The model's row and data signals shift, re-select or clear that row number as the rows
 * change. The edit text and the drop menu use the same EditableComboSteps and ComboDropMenu
 * helpers as the list-backed box. addItem writes with the model's signals blocked, so it adjusts
 * the current row itself rather than through onRowsInserted.
 */
#include "fluentqt/widgets/editablemodelcombobox.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/combodropmenu.h"
#include "fluentqt/widgets/combostate.h"
#include "fluentqt/widgets/editablecombosteps.h"
#include "fluentqt/widgets/modelcombobox.h"

#include <QSignalBlocker>
#include <QStandardItemModel>

namespace FluentQt {

EditableModelComboBox::EditableModelComboBox(QWidget *parent)
    : LineEdit(parent)
{
    m_dropButton = addComboDropButton(this);
    setStyleName(this, QStringLiteral("EditableModelComboBox"));
    setTextMargins(0, 0, 29, 0);
    // Starts with an empty standard model parented to the box, so count, findText and addItem work
    // before a caller sets a model.
    setModel(new QStandardItemModel(this));
    connect(m_dropButton, &QAbstractButton::clicked, this, &EditableModelComboBox::toggleMenu);
    connect(this, &QLineEdit::textChanged, this, &EditableModelComboBox::onEditTextChanged);
    connect(this, &QLineEdit::returnPressed, this, &EditableModelComboBox::onReturnPressed);
    disconnect(clearButton(), &QAbstractButton::clicked, this, &QLineEdit::clear);
    connect(clearButton(), &QAbstractButton::clicked, this, &EditableModelComboBox::onClearClicked);
}

void EditableModelComboBox::setModel(QAbstractItemModel *model)
{
    // Only when attachComboModel returns true is the first row selected for an empty edit.
    if (!attachComboModel(this, m_model, m_modelConnections, model, &EditableModelComboBox::onRowsInserted,
                          &EditableModelComboBox::onRowsRemoved, &EditableModelComboBox::onDataChanged,
                          &EditableModelComboBox::onModelReset))
        return;
    if (count() > 0 && text().isEmpty())
        setCurrentIndex(0);
}

int EditableModelComboBox::count() const
{
    return m_model ? m_model->rowCount() : 0;
}

QString EditableModelComboBox::itemText(int index) const
{
    return modelComboItemText(m_model, index);
}

int EditableModelComboBox::findText(const QString &text, Qt::MatchFlags flags) const
{
    if (!m_model || count() == 0)
        return -1;
    // Asks for at most one EditRole match, starting at row 0, and returns that hit's row, or -1
    // when there is none.
    const QModelIndexList hits =
        m_model->match(m_model->index(0, 0), Qt::EditRole, text, 1, flags | Qt::MatchRecursive);
    return hits.isEmpty() ? -1 : hits.first().row();
}

QModelIndex EditableModelComboBox::addItem(const QString &text, const QIcon &icon, const QVariant &userData)
{
    if (!m_model)
        return QModelIndex();
    const int row = count();
    QModelIndex index;
    {
        // Blocking the model's signals keeps onRowsInserted and onDataChanged from running for
        // this row; the steps after the block update the selection instead.
        const QSignalBlocker blocker(m_model.data());
        if (auto *standard = qobject_cast<QStandardItemModel *>(m_model)) {
            auto *item = new QStandardItem;
            // Both roles get the text: EditRole is what findText and itemText match against,
            // DisplayRole is what views show.
            item->setData(text, Qt::EditRole);
            item->setData(text, Qt::DisplayRole);
            if (!icon.isNull())
                item->setData(icon, Qt::DecorationRole);
            if (userData.isValid())
                item->setData(userData, Qt::UserRole);
            standard->appendRow(item);
            index = standard->index(row, 0);
        } else {
            // A model that refuses insertRow leaves everything unchanged and gets an invalid
            // index.
            if (!m_model->insertRow(row))
                return QModelIndex();
            index = m_model->index(row, 0);
            m_model->setData(index, text, Qt::EditRole);
            m_model->setData(index, text, Qt::DisplayRole);
            if (!icon.isNull())
                m_model->setData(index, icon, Qt::DecorationRole);
            if (userData.isValid())
                m_model->setData(index, userData, Qt::UserRole);
        }
    }
    if (m_currentIndex >= row)
        ++m_currentIndex;
    // The new row becomes current only when it is the sole row and the edit is empty.
    if (count() == 1 && this->text().isEmpty())
        setCurrentIndex(0);
    return index;
}

void EditableModelComboBox::setCurrentIndex(int index)
{
    EditableComboSteps(this, m_currentIndex).setCurrentIndex(index);
}

void EditableModelComboBox::updateTextState(bool isPlaceholder)
{
    if (switchComboPlaceholderLook(this, m_isPlaceholderText, isPlaceholder))
        emit placeholderTextChanged(isPlaceholder);
}

void EditableModelComboBox::onEditTextChanged(const QString &text)
{
    EditableComboSteps(this, m_currentIndex).followText(text);
}

void EditableModelComboBox::onReturnPressed()
{
    EditableComboSteps(this, m_currentIndex).commitText();
}

void EditableModelComboBox::onClearClicked()
{
    EditableComboSteps(this, m_currentIndex).clear();
}

void EditableModelComboBox::onRowsInserted(const QModelIndex &, int first, int last)
{
    // Rows inserted at or before the current row push it down: current 3 with rows 1..2 inserted
    // gives 5.
    if (m_currentIndex >= first)
        m_currentIndex += last - first + 1;
    else if (m_currentIndex < 0 && count() > 0 && text().isEmpty())
        setCurrentIndex(0);
}

void EditableModelComboBox::onRowsRemoved(const QModelIndex &, int first, int last)
{
    if (count() == 0) {
        // An emptied model clears the edit, and -1 is emitted only when a row was current.
        setCurrentIndex(-1);
    } else if (last < m_currentIndex) {
        // Rows wholly before the current one shift it up: current 5 with rows 1..2 removed gives
        // 3.
        m_currentIndex -= last - first + 1;
    } else if (m_currentIndex >= first) {
        // The row now at the number replaces the removed one in the edit.
        const int target = qMin(first, count() - 1);
        // -2 matches no row, so setCurrentIndex never takes the target for the current index; it
        // always rewrites the edit and emits.
        m_currentIndex = -2;
        setCurrentIndex(target);
    }
}

void EditableModelComboBox::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                          const QList<int> &roles)
{
    // Only changes that cover the current row affect the edit text.
    if (!(topLeft.row() <= m_currentIndex && m_currentIndex <= bottomRight.row()))
        return;
    // An empty role list means any role may have changed. setText is not blocked here, so
    // followText runs and re-selects the first row with the new text.
    if (roles.isEmpty() || roles.contains(Qt::EditRole) || roles.contains(Qt::DisplayRole))
        setText(itemText(m_currentIndex));
}

void EditableModelComboBox::onModelReset()
{
    // After a reset an empty model clears the edit, an empty edit takes row 0, and typed text is
    // kept.
    if (count() == 0)
        setCurrentIndex(-1);
    else if (text().isEmpty())
        setCurrentIndex(0);
}

void EditableModelComboBox::setCompleterMenu(CompleterMenu *menu)
{
    LineEdit::setCompleterMenu(menu);
    EditableComboSteps<EditableModelComboBox>::selectOnCompletion(this, menu);
}

ComboBoxMenu *EditableModelComboBox::createComboMenu()
{
    return new ComboBoxMenu(this);
}

bool EditableModelComboBox::event(QEvent *event)
{
    trackComboPressHover(event, m_isPressed, m_isHover);
    return QLineEdit::event(event);
}

void EditableModelComboBox::toggleMenu()
{
    ComboDropMenu(this, m_dropMenu, m_menuClosedByPress).toggle([this] { showComboMenu(); });
}

void EditableModelComboBox::showComboMenu()
{
    ComboDropMenu(this, m_dropMenu, m_menuClosedByPress)
        .show(modelComboItems(m_model), m_maxVisibleItems, m_currentIndex, [this] { return createComboMenu(); },
              [this](int index) { onActivated(index); });
}

void EditableModelComboBox::onActivated(int index)
{
    activateComboRow(this, index, [this] { return text(); });
}

} // namespace FluentQt

#include "moc_editablemodelcombobox.cpp"
