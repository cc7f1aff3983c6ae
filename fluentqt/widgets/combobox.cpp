#include "fluentqt/widgets/combobox.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/menuplacement.h"

#include <QAction>
#include <QEvent>

namespace FluentQt {

ComboBox::ComboBox(QWidget *parent)
    : QPushButton(parent)
{
    m_arrowAni = new ArrowAnimation(this);
    setMinimumHeight(32);
    setCursor(Qt::PointingHandCursor);
    setStyleName(this, QStringLiteral("ComboBox"));
    connect(m_arrowAni, &ArrowAnimation::yChanged, this, qOverload<>(&QWidget::update));
}

void ComboBox::addItem(const QString &text, const QIcon &icon, const QVariant &userData)
{
    m_items.append(ComboItem{text, icon, userData, true});
    if (m_items.size() == 1)
        setCurrentIndex(0);
}

void ComboBox::addItems(const QStringList &texts)
{
    for (const QString &text : texts)
        addItem(text);
}

void ComboBox::clear()
{
    if (m_currentIndex >= 0)
        setText(QString());
    m_items.clear();
    m_currentIndex = -1;
}

QString ComboBox::currentText() const
{
    return itemText(m_currentIndex);
}

QVariant ComboBox::itemData(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index).userData : QVariant();
}

QString ComboBox::itemText(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index).text : QString();
}

QIcon ComboBox::itemIcon(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index).icon : QIcon();
}

int ComboBox::findData(const QVariant &value) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).userData == value)
            return i;
    }
    return -1;
}

void ComboBox::setCurrentIndex(int index)
{
    if (index < 0) {
        if (m_currentIndex == -1)
            return;
        m_currentIndex = -1;
        updateTextState(true);
        setText(m_placeholderText);
        return;
    }
    if (index >= count() || index == m_currentIndex)
        return;
    const QString oldText = currentText();
    m_currentIndex = index;
    updateTextState(false);
    const QString newText = m_items.at(index).text;
    setText(newText);
    adjustSize();
    if (newText != oldText)
        emit currentTextChanged(newText);
    emit currentIndexChanged(index);
}

void ComboBox::setPlaceholderText(const QString &text)
{
    m_placeholderText = text;
    updateTextState(true);
    setText(text);
}

void ComboBox::updateTextState(bool isPlaceholder)
{
    if (isPlaceholder == m_isPlaceholderText)
        return;
    m_isPlaceholderText = isPlaceholder;
    setProperty("isPlaceholderText", isPlaceholder);
    repolishWidget(this);
    update();
    emit placeholderTextChanged(isPlaceholder);
}

ComboBoxMenu *ComboBox::createComboMenu()
{
    return new ComboBoxMenu(this);
}

bool ComboBox::event(QEvent *event)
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

void ComboBox::mouseReleaseEvent(QMouseEvent *event)
{
    QAbstractButton::mouseReleaseEvent(event);
    toggleMenu();
}

void ComboBox::toggleMenu()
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

void ComboBox::showComboMenu()
{
    if (m_items.isEmpty())
        return;
    animateArrowOpen(m_arrowAni);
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
        // A menu closed by the toggle was already let go; its late signal changes nothing.
        if (m_dropMenu == menu)
            onMenuClosed();
    });
    execMenuBelowOrAbove(menu, this);
}

void ComboBox::onActivated(int index)
{
    if (index != m_currentIndex)
        setCurrentIndex(index);
    emit activated(index);
    emit textActivated(currentText());
}

void ComboBox::onMenuClosed()
{
    animateArrowClose(m_arrowAni);
    m_menuClosedByPress = closedByPressOn(this);
    m_dropMenu = nullptr;
}

void ComboBox::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    paintComboArrow(this, m_arrowAni->y(), m_isHover, m_isPressed);
}

} // namespace FluentQt
