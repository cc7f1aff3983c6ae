#include "fluentqt/widgets/modelcombobox.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/menuplacement.h"

#include <QAction>
#include <QEvent>
#include <QPixmap>
#include <QStandardItemModel>

namespace FluentQt {

QString modelComboItemText(const QAbstractItemModel *model, int row)
{
    if (!model)
        return QString();
    const QModelIndex index = model->index(row, 0);
    if (!index.isValid())
        return QString();
    const QVariant edit = index.data(Qt::EditRole);
    return edit.isValid() ? edit.toString() : index.data(Qt::DisplayRole).toString();
}

QIcon modelComboItemIcon(const QAbstractItemModel *model, int row)
{
    if (!model)
        return QIcon();
    const QVariant decoration = model->index(row, 0).data(Qt::DecorationRole);
    if (decoration.canConvert<QIcon>())
        return decoration.value<QIcon>();
    if (decoration.canConvert<QPixmap>())
        return QIcon(decoration.value<QPixmap>());
    return QIcon();
}

ModelComboBox::ModelComboBox(QWidget *parent)
    : QPushButton(parent)
{
    m_arrowAni = new ArrowAnimation(this);
    setMinimumHeight(32);
    setCursor(Qt::PointingHandCursor);
    setStyleName(this, QStringLiteral("ModelComboBox"));
    setModel(new QStandardItemModel(this));
    connect(m_arrowAni, &ArrowAnimation::yChanged, this, qOverload<>(&QWidget::update));
}

void ModelComboBox::setModel(QAbstractItemModel *model)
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
            connect(model, &QAbstractItemModel::rowsInserted, this, &ModelComboBox::onRowsInserted),
            connect(model, &QAbstractItemModel::rowsRemoved, this, &ModelComboBox::onRowsRemoved),
            connect(model, &QAbstractItemModel::dataChanged, this, &ModelComboBox::onDataChanged),
            connect(model, &QAbstractItemModel::modelReset, this, &ModelComboBox::onModelReset),
        };
    }
    setCurrentIndex(count() > 0 ? 0 : -1);
}

int ModelComboBox::count() const
{
    return m_model ? m_model->rowCount() : 0;
}

QString ModelComboBox::itemText(int index) const
{
    return modelComboItemText(m_model, index);
}

QIcon ModelComboBox::itemIcon(int index) const
{
    return modelComboItemIcon(m_model, index);
}

void ModelComboBox::setCurrentIndex(int index)
{
    if (index < 0) {
        const int old = m_currentIndex;
        m_currentIndex = -1;
        updateTextState(true);
        setText(m_placeholderText);
        updateIcon();
        if (old != -1)
            emit currentIndexChanged(-1);
        return;
    }
    if (!m_model || index >= count() || index == m_currentIndex)
        return;
    const QString oldText = itemText(m_currentIndex);
    m_currentIndex = index;
    updateTextState(false);
    const QString newText = itemText(index);
    setText(newText);
    adjustSize();
    updateIcon();
    if (newText != oldText)
        emit currentTextChanged(newText);
    emit currentIndexChanged(index);
}

void ModelComboBox::updateIcon()
{
    const bool shown = m_iconVisible && m_currentIndex >= 0 && m_currentIndex < count();
    setIcon(shown ? itemIcon(m_currentIndex) : QIcon());
}

void ModelComboBox::setIconVisible(bool visible)
{
    if (visible == m_iconVisible)
        return;
    m_iconVisible = visible;
    updateIcon();
}

void ModelComboBox::updateTextState(bool isPlaceholder)
{
    if (isPlaceholder == m_isPlaceholderText)
        return;
    m_isPlaceholderText = isPlaceholder;
    setProperty("isPlaceholderText", isPlaceholder);
    repolishWidget(this);
    update();
    emit placeholderTextChanged(isPlaceholder);
}

void ModelComboBox::onRowsInserted(const QModelIndex &, int first, int last)
{
    const int n = last - first + 1;
    if (m_currentIndex >= first)
        setCurrentIndex(m_currentIndex + n);
    else if (m_currentIndex < 0 && count() > 0)
        setCurrentIndex(0);
}

void ModelComboBox::onRowsRemoved(const QModelIndex &, int first, int last)
{
    const int n = last - first + 1;
    if (count() == 0) {
        setCurrentIndex(-1);
    } else if (last < m_currentIndex) {
        setCurrentIndex(m_currentIndex - n);
    } else if (m_currentIndex >= first && m_currentIndex <= last) {
        // The row now at the number may differ from the removed one: show it afresh.
        const int target = qMin(first, count() - 1);
        m_currentIndex = -2;
        setCurrentIndex(target);
    }
}

void ModelComboBox::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    if (!(topLeft.row() <= m_currentIndex && m_currentIndex <= bottomRight.row()))
        return;
    if (roles.isEmpty() || roles.contains(Qt::EditRole) || roles.contains(Qt::DisplayRole)) {
        const QString text = itemText(m_currentIndex);
        setText(text);
        emit currentTextChanged(text);
    }
    if (roles.isEmpty() || roles.contains(Qt::DecorationRole))
        updateIcon();
}

void ModelComboBox::onModelReset()
{
    if (count() > 0) {
        // After a reset the first row is new even when the number stays 0.
        m_currentIndex = -2;
        setCurrentIndex(0);
    } else {
        setCurrentIndex(-1);
    }
}

ComboBoxMenu *ModelComboBox::createComboMenu()
{
    return new ComboBoxMenu(this);
}

bool ModelComboBox::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        m_isPressed = event->type() == QEvent::MouseButtonPress;
        update();
        break;
    case QEvent::Enter:
    case QEvent::Leave:
        m_isHover = event->type() == QEvent::Enter;
        update();
        break;
    default:
        break;
    }
    return QPushButton::event(event);
}

void ModelComboBox::mouseReleaseEvent(QMouseEvent *event)
{
    QAbstractButton::mouseReleaseEvent(event);
    toggleMenu();
}

void ModelComboBox::toggleMenu()
{
    if (m_menuClosedByPress) {
        m_menuClosedByPress = false;
        return;
    }
    if (!m_dropMenu) {
        showComboMenu();
        return;
    }
    animateArrowClose(m_arrowAni);
    ComboBoxMenu *menu = m_dropMenu;
    m_dropMenu = nullptr;
    menu->close();
    m_menuClosedByPress = false;
}

void ModelComboBox::showComboMenu()
{
    if (!m_model || count() == 0)
        return;
    animateArrowOpen(m_arrowAni);
    ComboBoxMenu *menu = createComboMenu();
    m_dropMenu = menu;
    for (int i = 0; i < count(); ++i) {
        QAction *action = menu->addAction(itemIcon(i), itemText(i));
        action->setEnabled(m_model->index(i, 0).flags().testFlag(Qt::ItemIsEnabled));
        connect(action, &QAction::triggered, this, [this, i] { onActivated(i); });
    }
    prepareComboMenu(menu, this, m_maxVisibleItems, m_currentIndex);
    connect(menu, &RoundMenu::closedSignal, this, [this, menu] {
        if (m_dropMenu != menu)
            return;
        animateArrowClose(m_arrowAni);
        m_menuClosedByPress = closedByPressOn(this);
        m_dropMenu = nullptr;
    });
    execMenuBelowOrAbove(menu, this);
}

void ModelComboBox::onActivated(int index)
{
    if (index != m_currentIndex)
        setCurrentIndex(index);
    emit activated(index);
    emit textActivated(itemText(m_currentIndex));
}

void ModelComboBox::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    paintComboArrow(this, m_arrowAni->y(), m_isHover, m_isPressed);
}

} // namespace FluentQt
