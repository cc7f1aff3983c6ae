/*
 * An editable combo box that keeps its items in a plain list. The edit text and m_currentIndex
 * stay in step through an EditableComboSteps object, built fresh for each call around a reference
 * to m_currentIndex. ComboDropMenu objects share m_dropMenu and m_menuClosedByPress to open and
 * close the item list. Typing follows the text to the first matching item, Return adds missing
 * text as a new item and selects it, and the clear button resets the selection to -1.
 */
#include "fluentqt/widgets/editablecombobox.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/combodropmenu.h"
#include "fluentqt/widgets/combostate.h"
#include "fluentqt/widgets/editablecombosteps.h"

namespace FluentQt {

EditableComboBox::EditableComboBox(QWidget *parent)
    : LineEdit(parent)
{
    m_dropButton = addComboDropButton(this);
    setStyleName(this, QStringLiteral("EditableComboBox"));
    // The 29 px right text margin keeps typed text clear of the drop button.
    setTextMargins(0, 0, 29, 0);
    connect(m_dropButton, &QAbstractButton::clicked, this, &EditableComboBox::toggleMenu);
    connect(this, &QLineEdit::textChanged, this, &EditableComboBox::onEditTextChanged);
    connect(this, &QLineEdit::returnPressed, this, &EditableComboBox::onReturnPressed);
    // Swaps the clear button's plain clear for onClearClicked, so clearing also resets the current
    // index and emits -1.
    disconnect(clearButton(), &QAbstractButton::clicked, this, &QLineEdit::clear);
    connect(clearButton(), &QAbstractButton::clicked, this, &EditableComboBox::onClearClicked);
}

void EditableComboBox::addItem(const QString &text, const QIcon &icon, const QVariant &userData)
{
    m_items.append(ComboItem{text, icon, userData, true});
    // Only the first item, added while the edit is empty, becomes current; later items or already
    // typed text leave the selection as it is.
    if (m_items.size() == 1 && this->text().isEmpty())
        setCurrentIndex(0);
}

QVariant EditableComboBox::itemData(int index) const
{
    return comboItemAt(m_items, index).userData;
}

QString EditableComboBox::itemText(int index) const
{
    return comboItemAt(m_items, index).text;
}

int EditableComboBox::findText(const QString &text) const
{
    return findComboItem(m_items, [&text](const ComboItem &item) { return item.text == text; });
}

void EditableComboBox::setCurrentIndex(int index)
{
    // Does nothing for an index at or past count or equal to the current one; any negative index
    // clears the edit.
    EditableComboSteps(this, m_currentIndex).setCurrentIndex(index);
}

void EditableComboBox::updateTextState(bool isPlaceholder)
{
    if (switchComboPlaceholderLook(this, m_isPlaceholderText, isPlaceholder))
        emit placeholderTextChanged(isPlaceholder);
}

void EditableComboBox::onEditTextChanged(const QString &text)
{
    // Runs on every textChanged, so setting the text from code also re-selects by text unless
    // signals are blocked.
    EditableComboSteps(this, m_currentIndex).followText(text);
}

void EditableComboBox::onReturnPressed()
{
    // An empty edit adds nothing; otherwise the item with that text is selected, or appended first
    // when missing.
    EditableComboSteps(this, m_currentIndex).commitText();
}

void EditableComboBox::onClearClicked()
{
    EditableComboSteps(this, m_currentIndex).clear();
}

void EditableComboBox::setCompleterMenu(CompleterMenu *menu)
{
    LineEdit::setCompleterMenu(menu);
    EditableComboSteps<EditableComboBox>::selectOnCompletion(this, menu);
}

ComboBoxMenu *EditableComboBox::createComboMenu()
{
    return new ComboBoxMenu(this);
}

bool EditableComboBox::event(QEvent *event)
{
    // Updates the press and hover flags before the line edit handles the event.
    trackComboPressHover(event, m_isPressed, m_isHover);
    return QLineEdit::event(event);
}

void EditableComboBox::toggleMenu()
{
    // Each call builds a ComboDropMenu on the box's own fields, so the open menu and the
    // close-by-press flag survive between calls.
    ComboDropMenu(this, m_dropMenu, m_menuClosedByPress).toggle([this] { showComboMenu(); });
}

void EditableComboBox::showComboMenu()
{
    ComboDropMenu(this, m_dropMenu, m_menuClosedByPress)
        .show(m_items, m_maxVisibleItems, m_currentIndex, [this] { return createComboMenu(); },
              [this](int index) { onActivated(index); });
}

void EditableComboBox::onActivated(int index)
{
    activateComboRow(this, index, [this] { return text(); });
}

} // namespace FluentQt

#include "moc_editablecombobox.cpp"
