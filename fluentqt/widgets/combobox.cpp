/*
 * Implements a button-style combo box over a list of items, where a current index of -1 means none
 * is selected. Selecting an item sets the button text, switches the placeholder look and emits
 * change signals. The drop-down is opened and closed through a ComboDropMenu built on the spot
 * around the box's menu pointer, close-by-press flag and arrow animation. Both mouse releases and
 * non-mouse clicks end in toggleMenu, and m_releasingMouse keeps the release's own clicked signal
 * from toggling a second time.
 */
#include "fluentqt/widgets/combobox.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/combodropmenu.h"
#include "fluentqt/widgets/combostate.h"
#include "fluentqt/widgets/menuplacement.h"

namespace FluentQt {

ComboBox::ComboBox(QWidget *parent)
    : QPushButton(parent)
{
    m_arrowAni = new ArrowAnimation(this);
    setMinimumHeight(32);
    setCursor(Qt::PointingHandCursor);
    setStyleName(this, QStringLiteral("ComboBox"));
    // Each step of the arrow animation repaints the box.
    connect(m_arrowAni, &ArrowAnimation::yChanged, this, qOverload<>(&QWidget::update));
    // A click without the mouse (the space key, an accessibility press action) opens the menu too;
    // the mouse's own click toggles it on release.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_releasingMouse)
            toggleMenu();
    });
}

void ComboBox::addItem(const QString &text, const QIcon &icon, const QVariant &userData)
{
    // The first item added becomes current; later items leave the selection alone.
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
    // The shown text is cleared only when an item was selected, so a placeholder already shown
    // stays.
    if (m_currentIndex >= 0)
        setText(QString());
    m_items.clear();
    // No index or text signal is emitted for the cleared selection.
    m_currentIndex = -1;
}

QString ComboBox::currentText() const
{
    // With no selection, index -1 reaches comboItemAt and gives an empty string.
    return itemText(m_currentIndex);
}

QVariant ComboBox::itemData(int index) const
{
    return comboItemAt(m_items, index).userData;
}

QString ComboBox::itemText(int index) const
{
    return comboItemAt(m_items, index).text;
}

QIcon ComboBox::itemIcon(int index) const
{
    return comboItemAt(m_items, index).icon;
}

int ComboBox::findData(const QVariant &value) const
{
    return findComboItem(m_items, [&value](const ComboItem &item) { return item.userData == value; });
}

void ComboBox::setCurrentIndex(int index)
{
    // Any negative index clears the selection and shows the placeholder. This is a no-op when
    // nothing was selected, and no change signal is sent either way.
    if (index < 0) {
        if (m_currentIndex == -1)
            return;
        m_currentIndex = -1;
        updateTextState(true);
        setText(m_placeholderText);
        return;
    }
    // Indexes that are out of range or already current are ignored.
    if (index >= count() || index == m_currentIndex)
        return;
    // The old text is read before the index moves, so switching between two items both named "A"
    // emits only currentIndexChanged.
    const QString oldText = currentText();
    m_currentIndex = index;
    updateTextState(false);
    const QString newText = m_items.at(index).text;
    setText(newText);
    // Resizes to fit the new text.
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
    // Repaints and signals only when the look actually changed.
    if (!switchComboPlaceholderLook(this, m_isPlaceholderText, isPlaceholder))
        return;
    update();
    emit placeholderTextChanged(isPlaceholder);
}

ComboBoxMenu *ComboBox::createComboMenu()
{
    return new ComboBoxMenu(this);
}

bool ComboBox::event(QEvent *event)
{
    // Press, release, enter and leave repaint the box, because the arrow is drawn with the hover
    // and pressed flags.
    if (trackComboPressHover(event, m_isPressed, m_isHover))
        update();
    return QPushButton::event(event);
}

void ComboBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag brackets the base release, during which clicked may fire; the constructor's handler
    // then skips its toggle, so the menu toggles only once, below.
    m_releasingMouse = true;
    QAbstractButton::mouseReleaseEvent(event);
    m_releasingMouse = false;
    // Runs on every release, whether or not the base class counted it as a click.
    toggleMenu();
}

void ComboBox::toggleMenu()
{
    // The helper holds references to the box's members, so a temporary is enough; the closure runs
    // only when toggle decides to open the menu.
    ComboDropMenu(this, m_dropMenu, m_menuClosedByPress, m_arrowAni).toggle([this] { showComboMenu(); });
}

void ComboBox::showComboMenu()
{
    ComboDropMenu(this, m_dropMenu, m_menuClosedByPress, m_arrowAni)
        .show(m_items, m_maxVisibleItems, m_currentIndex, [this] { return createComboMenu(); },
              [this](int index) { onActivated(index); });
}

void ComboBox::onActivated(int index)
{
    // The text is read after any selection change, so textActivated carries the chosen row's text.
    activateComboRow(this, index, [this] { return currentText(); });
}

void ComboBox::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    // The arrow is drawn over the base button at the animation's current offset.
    paintComboArrow(this, m_arrowAni->y(), m_isHover, m_isPressed);
}

} // namespace FluentQt

#include "moc_combobox.cpp"
