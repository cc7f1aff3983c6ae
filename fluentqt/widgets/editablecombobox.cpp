#include "fluentqt/widgets/editablecombobox.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/menuplacement.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>

namespace FluentQt {

EditableComboBox::EditableComboBox(QWidget *parent)
    : LineEdit(parent)
{
    m_dropButton = new LineEditButton(FluentIcon::ChevronDown, this);
    m_dropButton->setFixedSize(30, 25);
    hBoxLayout()->addWidget(m_dropButton, 0, Qt::AlignRight);
    setStyleName(this, QStringLiteral("EditableComboBox"));
    setTextMargins(0, 0, 29, 0);
    connect(m_dropButton, &QAbstractButton::clicked, this, &EditableComboBox::toggleMenu);
    connect(this, &QLineEdit::textChanged, this, &EditableComboBox::onEditTextChanged);
    connect(this, &QLineEdit::returnPressed, this, &EditableComboBox::onReturnPressed);
    disconnect(clearButton(), &QAbstractButton::clicked, this, &QLineEdit::clear);
    connect(clearButton(), &QAbstractButton::clicked, this, &EditableComboBox::onClearClicked);
}

void EditableComboBox::addItem(const QString &text, const QIcon &icon, const QVariant &userData)
{
    m_items.append(ComboItem{text, icon, userData, true});
    if (m_items.size() == 1 && this->text().isEmpty())
        setCurrentIndex(0);
}

QVariant EditableComboBox::itemData(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index).userData : QVariant();
}

QString EditableComboBox::itemText(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index).text : QString();
}

int EditableComboBox::findText(const QString &text) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).text == text)
            return i;
    }
    return -1;
}

void EditableComboBox::setCurrentIndex(int index)
{
    if (index >= count() || index == m_currentIndex)
        return;
    if (index < 0) {
        const int old = m_currentIndex;
        m_currentIndex = -1;
        {
            const QSignalBlocker blocker(this);
            QLineEdit::clear();
        }
        updateTextState(true);
        if (old != -1)
            emit currentIndexChanged(-1);
        return;
    }
    const QString oldText = text();
    m_currentIndex = index;
    updateTextState(false);
    const QString newText = m_items.at(index).text;
    {
        const QSignalBlocker blocker(this);
        setText(newText);
    }
    if (newText != oldText)
        emit currentTextChanged(newText);
    emit currentIndexChanged(index);
}

void EditableComboBox::updateTextState(bool isPlaceholder)
{
    if (isPlaceholder == m_isPlaceholderText)
        return;
    m_isPlaceholderText = isPlaceholder;
    setProperty("isPlaceholderText", isPlaceholder);
    repolishWidget(this);
    emit placeholderTextChanged(isPlaceholder);
}

void EditableComboBox::onEditTextChanged(const QString &text)
{
    updateTextState(text.isEmpty());
    const int old = m_currentIndex;
    m_currentIndex = findText(text);
    emit currentTextChanged(text);
    if (m_currentIndex != old)
        emit currentIndexChanged(m_currentIndex);
}

void EditableComboBox::onReturnPressed()
{
    const QString current = text();
    if (current.isEmpty())
        return;
    const int index = findText(current);
    if (index >= 0) {
        setCurrentIndex(index);
        return;
    }
    addItem(current);
    setCurrentIndex(count() - 1);
}

void EditableComboBox::onClearClicked()
{
    QLineEdit::clear();
    m_currentIndex = -1;
    updateTextState(true);
    emit currentIndexChanged(-1);
}

void EditableComboBox::setCompleterMenu(CompleterMenu *menu)
{
    LineEdit::setCompleterMenu(menu);
    if (!menu)
        return;
    connect(menu, &CompleterMenu::activated, this, [this](const QString &text) {
        const int index = findText(text);
        if (index >= 0)
            setCurrentIndex(index);
    });
}

ComboBoxMenu *EditableComboBox::createComboMenu()
{
    return new ComboBoxMenu(this);
}

bool EditableComboBox::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        m_isPressed = event->type() == QEvent::MouseButtonPress;
        break;
    case QEvent::Enter:
    case QEvent::Leave:
        m_isHover = event->type() == QEvent::Enter;
        break;
    default:
        break;
    }
    return QLineEdit::event(event);
}

void EditableComboBox::toggleMenu()
{
    if (m_menuClosedByPress) {
        m_menuClosedByPress = false;
        return;
    }
    if (!m_dropMenu) {
        showComboMenu();
        return;
    }
    ComboBoxMenu *menu = m_dropMenu;
    m_dropMenu = nullptr;
    menu->close();
    m_menuClosedByPress = false;
}

void EditableComboBox::showComboMenu()
{
    if (m_items.isEmpty())
        return;
    ComboBoxMenu *menu = createComboMenu();
    m_dropMenu = menu;
    for (int i = 0; i < m_items.size(); ++i) {
        const ComboItem &item = m_items.at(i);
        QAction *action = menu->addAction(item.icon, item.text);
        action->setEnabled(item.isEnabled);
        connect(action, &QAction::triggered, this, [this, i] { onActivated(i); });
    }
    prepareComboMenu(menu, this, m_maxVisibleItems, m_currentIndex);
    connect(menu, &RoundMenu::closedSignal, this, [this, menu] {
        if (m_dropMenu != menu)
            return;
        m_menuClosedByPress = closedByPressOn(this);
        m_dropMenu = nullptr;
    });
    execMenuBelowOrAbove(menu, this);
}

void EditableComboBox::onActivated(int index)
{
    if (index != m_currentIndex)
        setCurrentIndex(index);
    emit activated(index);
    emit textActivated(text());
}

} // namespace FluentQt
