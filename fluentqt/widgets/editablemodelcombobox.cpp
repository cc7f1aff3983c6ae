#include "fluentqt/widgets/editablemodelcombobox.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/menuplacement.h"
#include "fluentqt/widgets/modelcombobox.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QStandardItemModel>

namespace FluentQt {

EditableModelComboBox::EditableModelComboBox(QWidget *parent)
    : LineEdit(parent)
{
    m_dropButton = new LineEditButton(FluentIcon::ChevronDown, this);
    m_dropButton->setFixedSize(30, 25);
    hBoxLayout()->addWidget(m_dropButton, 0, Qt::AlignRight);
    setStyleName(this, QStringLiteral("EditableModelComboBox"));
    setTextMargins(0, 0, 29, 0);
    setModel(new QStandardItemModel(this));
    connect(m_dropButton, &QAbstractButton::clicked, this, &EditableModelComboBox::toggleMenu);
    connect(this, &QLineEdit::textChanged, this, &EditableModelComboBox::onEditTextChanged);
    connect(this, &QLineEdit::returnPressed, this, &EditableModelComboBox::onReturnPressed);
    disconnect(clearButton(), &QAbstractButton::clicked, this, &QLineEdit::clear);
    connect(clearButton(), &QAbstractButton::clicked, this, &EditableModelComboBox::onClearClicked);
}

void EditableModelComboBox::setModel(QAbstractItemModel *model)
{
    if (model == m_model)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    m_model = model;
    if (model) {
        if (!model->parent())
            model->setParent(this);
        m_modelConnections = {
            connect(model, &QAbstractItemModel::rowsInserted, this, &EditableModelComboBox::onRowsInserted),
            connect(model, &QAbstractItemModel::rowsRemoved, this, &EditableModelComboBox::onRowsRemoved),
            connect(model, &QAbstractItemModel::dataChanged, this, &EditableModelComboBox::onDataChanged),
            connect(model, &QAbstractItemModel::modelReset, this, &EditableModelComboBox::onModelReset),
        };
    }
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
        const QSignalBlocker blocker(m_model.data());
        if (auto *standard = qobject_cast<QStandardItemModel *>(m_model)) {
            auto *item = new QStandardItem;
            item->setData(text, Qt::EditRole);
            item->setData(text, Qt::DisplayRole);
            if (!icon.isNull())
                item->setData(icon, Qt::DecorationRole);
            if (userData.isValid())
                item->setData(userData, Qt::UserRole);
            standard->appendRow(item);
            index = standard->index(row, 0);
        } else {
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
    if (count() == 1 && this->text().isEmpty())
        setCurrentIndex(0);
    return index;
}

void EditableModelComboBox::setCurrentIndex(int index)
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
    const QString newText = itemText(index);
    {
        const QSignalBlocker blocker(this);
        setText(newText);
    }
    if (newText != oldText)
        emit currentTextChanged(newText);
    emit currentIndexChanged(index);
}

void EditableModelComboBox::updateTextState(bool isPlaceholder)
{
    if (isPlaceholder == m_isPlaceholderText)
        return;
    m_isPlaceholderText = isPlaceholder;
    setProperty("isPlaceholderText", isPlaceholder);
    repolishWidget(this);
    emit placeholderTextChanged(isPlaceholder);
}

void EditableModelComboBox::onEditTextChanged(const QString &text)
{
    updateTextState(text.isEmpty());
    const int old = m_currentIndex;
    m_currentIndex = findText(text, Qt::MatchExactly);
    emit currentTextChanged(text);
    if (m_currentIndex != old)
        emit currentIndexChanged(m_currentIndex);
}

void EditableModelComboBox::onReturnPressed()
{
    const QString current = text();
    if (current.isEmpty())
        return;
    int index = findText(current, Qt::MatchExactly);
    if (index < 0) {
        addItem(current);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

void EditableModelComboBox::onClearClicked()
{
    QLineEdit::clear();
    m_currentIndex = -1;
    updateTextState(true);
    emit currentIndexChanged(-1);
}

void EditableModelComboBox::onRowsInserted(const QModelIndex &, int first, int last)
{
    if (m_currentIndex >= first)
        m_currentIndex += last - first + 1;
    else if (m_currentIndex < 0 && count() > 0 && text().isEmpty())
        setCurrentIndex(0);
}

void EditableModelComboBox::onRowsRemoved(const QModelIndex &, int first, int last)
{
    if (count() == 0) {
        setCurrentIndex(-1);
    } else if (last < m_currentIndex) {
        m_currentIndex -= last - first + 1;
    } else if (m_currentIndex >= first) {
        // The row now at the number replaces the removed one in the edit.
        const int target = qMin(first, count() - 1);
        m_currentIndex = -2;
        setCurrentIndex(target);
    }
}

void EditableModelComboBox::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                          const QList<int> &roles)
{
    if (!(topLeft.row() <= m_currentIndex && m_currentIndex <= bottomRight.row()))
        return;
    if (roles.isEmpty() || roles.contains(Qt::EditRole) || roles.contains(Qt::DisplayRole))
        setText(itemText(m_currentIndex));
}

void EditableModelComboBox::onModelReset()
{
    if (count() == 0)
        setCurrentIndex(-1);
    else if (text().isEmpty())
        setCurrentIndex(0);
}

void EditableModelComboBox::setCompleterMenu(CompleterMenu *menu)
{
    LineEdit::setCompleterMenu(menu);
    if (!menu)
        return;
    connect(menu, &CompleterMenu::activated, this, [this](const QString &text) {
        const int index = findText(text, Qt::MatchExactly);
        if (index >= 0)
            setCurrentIndex(index);
    });
}

ComboBoxMenu *EditableModelComboBox::createComboMenu()
{
    return new ComboBoxMenu(this);
}

bool EditableModelComboBox::event(QEvent *event)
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

void EditableModelComboBox::toggleMenu()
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

void EditableModelComboBox::showComboMenu()
{
    if (!m_model || count() == 0)
        return;
    ComboBoxMenu *menu = createComboMenu();
    m_dropMenu = menu;
    for (int i = 0; i < count(); ++i) {
        QAction *action = menu->addAction(modelComboItemIcon(m_model, i), itemText(i));
        action->setEnabled(m_model->index(i, 0).flags().testFlag(Qt::ItemIsEnabled));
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

void EditableModelComboBox::onActivated(int index)
{
    if (index != m_currentIndex)
        setCurrentIndex(index);
    emit activated(index);
    emit textActivated(text());
}

} // namespace FluentQt
