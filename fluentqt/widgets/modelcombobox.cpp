/*
 * A push button that works as a combo box over any QAbstractItemModel, reading column 0 of each
 * row. It keeps m_currentIndex and shows that row's text and icon, or the placeholder text at -1.
 * It follows the model's inserts, removals, data changes and resets to keep the index pointing at
 * a sensible row. Clicking opens a ComboDropMenu filled from a snapshot of the rows, and the
 * chosen row goes through activateComboRow. Setting m_currentIndex to -2 makes setCurrentIndex
 * treat an unchanged number as a new row.
 */
#include "fluentqt/widgets/modelcombobox.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/combodropmenu.h"
#include "fluentqt/widgets/combostate.h"
#include "fluentqt/widgets/menuplacement.h"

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
    // The edit role is preferred and the display role is the fallback; a row out of range gives an
    // empty string.
    return edit.isValid() ? edit.toString() : index.data(Qt::DisplayRole).toString();
}

QIcon modelComboItemIcon(const QAbstractItemModel *model, int row)
{
    if (!model)
        return QIcon();
    const QVariant decoration = model->index(row, 0).data(Qt::DecorationRole);
    // Both QIcon and QPixmap decorations are accepted; anything else gives an empty icon.
    if (decoration.canConvert<QIcon>())
        return decoration.value<QIcon>();
    if (decoration.canConvert<QPixmap>())
        return QIcon(decoration.value<QPixmap>());
    return QIcon();
}

QList<ComboItem> modelComboItems(const QAbstractItemModel *model)
{
    QList<ComboItem> items;
    const int rows = model ? model->rowCount() : 0;
    items.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const bool enabled = model->index(row, 0).flags().testFlag(Qt::ItemIsEnabled);
        // Each item carries no user data, and its enabled state is read from the row's flags.
        items.append(ComboItem{modelComboItemText(model, row), modelComboItemIcon(model, row), QVariant(), enabled});
    }
    return items;
}

ModelComboBox::ModelComboBox(QWidget *parent)
    : QPushButton(parent)
{
    m_arrowAni = new ArrowAnimation(this);
    setMinimumHeight(32);
    setCursor(Qt::PointingHandCursor);
    setStyleName(this, QStringLiteral("ModelComboBox"));
    // The default model is owned by the button, so the box starts empty with index -1.
    setModel(new QStandardItemModel(this));
    connect(m_arrowAni, &ArrowAnimation::yChanged, this, qOverload<>(&QWidget::update));
    // A click without the mouse (the space key, an accessibility press action) opens the menu too;
    // the mouse's own click toggles it on release.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_releasingMouse)
            toggleMenu();
    });
}

void ModelComboBox::setModel(QAbstractItemModel *model)
{
    // The current row is reset, to 0 or to -1 for an empty model, only when attachComboModel
    // returns true.
    if (!attachComboModel(this, m_model, m_modelConnections, model, &ModelComboBox::onRowsInserted,
                          &ModelComboBox::onRowsRemoved, &ModelComboBox::onDataChanged, &ModelComboBox::onModelReset))
        return;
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
    // A negative index shows the placeholder, and the signal fires only if the index was not
    // already -1; moving from -2 emits it too.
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
    // An index past the end or equal to the current one is ignored, which is why callers use -2 to
    // force a refresh.
    if (!m_model || index >= count() || index == m_currentIndex)
        return;
    // At -1 or -2 the old text is empty, so selecting a row with text from the placeholder emits
    // currentTextChanged.
    const QString oldText = itemText(m_currentIndex);
    m_currentIndex = index;
    updateTextState(false);
    const QString newText = itemText(index);
    setText(newText);
    // The button resizes to fit the new text.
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
    if (!switchComboPlaceholderLook(this, m_isPlaceholderText, isPlaceholder))
        return;
    update();
    emit placeholderTextChanged(isPlaceholder);
}

void ModelComboBox::onRowsInserted(const QModelIndex &, int first, int last)
{
    const int n = last - first + 1;
    // Worked example with the current row at 2 and rows 0 to 1 inserted: the index becomes 4. A
    // row inserted exactly at the current index also shifts it, because the shown row moved down.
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
        // Worked example with the current row at 5 and rows 1 to 2 removed: the index becomes 3.
        // Removals after the current row change nothing.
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
    // Only changes that cover the current row matter; an empty role list means every role changed.
    if (!(topLeft.row() <= m_currentIndex && m_currentIndex <= bottomRight.row()))
        return;
    if (roles.isEmpty() || roles.contains(Qt::EditRole) || roles.contains(Qt::DisplayRole)) {
        const QString text = itemText(m_currentIndex);
        setText(text);
        // The signal fires even when the text is unchanged.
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
    if (trackComboPressHover(event, m_isPressed, m_isHover))
        update();
    return QPushButton::event(event);
}

void ModelComboBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag stops the clicked handler, which fires during the base release, from toggling the
    // menu a second time; this method then toggles it once.
    m_releasingMouse = true;
    QAbstractButton::mouseReleaseEvent(event);
    m_releasingMouse = false;
    toggleMenu();
}

void ModelComboBox::toggleMenu()
{
    // The menu, the closed-by-press flag and the arrow animation live in members, so their state
    // lasts from one call to the next.
    ComboDropMenu(this, m_dropMenu, m_menuClosedByPress, m_arrowAni).toggle([this] { showComboMenu(); });
}

void ModelComboBox::showComboMenu()
{
    // The menu gets a fresh snapshot of the model's rows each time it opens; a later model change
    // does not alter an open menu.
    ComboDropMenu(this, m_dropMenu, m_menuClosedByPress, m_arrowAni)
        .show(modelComboItems(m_model), m_maxVisibleItems, m_currentIndex, [this] { return createComboMenu(); },
              [this](int index) { onActivated(index); });
}

void ModelComboBox::onActivated(int index)
{
    activateComboRow(this, index, [this] { return itemText(m_currentIndex); });
}

void ModelComboBox::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    // The chevron is painted over the button and shifted by the arrow animation's current y.
    paintComboArrow(this, m_arrowAni->y(), m_isHover, m_isPressed);
}

} // namespace FluentQt

#include "moc_modelcombobox.cpp"
