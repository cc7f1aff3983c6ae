/*
 * Declares the list-backed editable combo box. Items live in m_items, and the selection lives in
 * m_currentIndex, where -1 means none. The drop menu is held through a QPointer that reads null
 * once the menu object is destroyed. The private handlers are connected to the line edit's signals
 * and clear button and hand their work to the shared combo helpers.
 */
#pragma once

#include "fluentqt/widgets/comboboxmenu.h"
#include "fluentqt/widgets/comboitem.h"
#include "fluentqt/widgets/lineedit.h"

#include <QPointer>

namespace FluentQt {

// A line edit whose text selects or adds items, with a drop button that opens the item menu.
class EditableComboBox : public LineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool isPlaceholderText READ isPlaceholderText WRITE updateTextState)
    Q_PROPERTY(FluentQt::LineEditButton *dropButton READ dropButton)
    Q_PROPERTY(bool isPressed READ isPressed)
    Q_PROPERTY(bool isHover READ isHover)

public:
    explicit EditableComboBox(QWidget *parent = nullptr);

    void addItem(const QString &text, const QIcon &icon = QIcon(), const QVariant &userData = QVariant());
    int count() const { return int(m_items.size()); }
    int currentIndex() const { return m_currentIndex; }
    QVariant itemData(int index) const;
    QString itemText(int index) const;
    int findText(const QString &text) const;
    QList<ComboItem> items() const { return m_items; }
    // Ignores an index that is out of range or unchanged; a negative index clears the edit.
    void setCurrentIndex(int index);
    int maxVisibleItems() const { return m_maxVisibleItems; }

    bool isPlaceholderText() const { return m_isPlaceholderText; }
    // The setter of the isPlaceholderText property, also called by the text steps each time the
    // text or the selection changes.
    void updateTextState(bool isPlaceholder);
    LineEditButton *dropButton() const { return m_dropButton; }
    bool isPressed() const { return m_isPressed; }
    bool isHover() const { return m_isHover; }
    ComboBoxMenu *dropMenu() const { return m_dropMenu; }

    // A virtual factory, so a subclass can supply its own menu type for the drop list.
    virtual ComboBoxMenu *createComboMenu();
    // Also connects the menu, so picking a completion selects the item with that text.
    void setCompleterMenu(CompleterMenu *menu) override;

signals:
    // Reports -1 when typed text matches no item or the edit is cleared.
    void currentIndexChanged(int index);
    void currentTextChanged(const QString &text);
    void activated(int index);
    void textActivated(const QString &text);
    void placeholderTextChanged(bool isPlaceholder);

protected:
    bool event(QEvent *event) override;

private:
    void onEditTextChanged(const QString &text);
    void onReturnPressed();
    void onClearClicked();
    void toggleMenu();
    void showComboMenu();
    void onActivated(int index);

    QList<ComboItem> m_items;
    // -1 while the edit text matches no item.
    int m_currentIndex = -1;
    // Passed to the drop menu as its limit on visible rows.
    int m_maxVisibleItems = -1;
    QString m_placeholderText;
    bool m_isPlaceholderText = false;
    bool m_isHover = false;
    bool m_isPressed = false;
    // Shared with ComboDropMenu for its toggle logic.
    bool m_menuClosedByPress = false;
    LineEditButton *m_dropButton = nullptr;
    // Reads null once the menu object is destroyed.
    QPointer<ComboBoxMenu> m_dropMenu;
};

} // namespace FluentQt
