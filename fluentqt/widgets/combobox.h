/*
 * Declares the button-style combo box. It owns its item list and current index, shows placeholder
 * text when nothing is selected, and exposes pressed, hover, placeholder and arrow state as
 * properties for styling. createComboMenu is virtual so a subclass can supply its own drop-down,
 * and the open menu is held through a guarded pointer.
 */
#pragma once

#include "fluentqt/widgets/arrowanimation.h"
#include "fluentqt/widgets/comboboxmenu.h"
#include "fluentqt/widgets/comboitem.h"

#include <QList>
#include <QPointer>
#include <QPushButton>

namespace FluentQt {

// A push button that shows the current item's text and opens a drop-down menu of its items.
class ComboBox : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(bool isPlaceholderText READ isPlaceholderText WRITE updateTextState)
    Q_PROPERTY(FluentQt::ArrowAnimation *arrowAni READ arrowAni)
    Q_PROPERTY(bool isPressed READ isPressed)
    Q_PROPERTY(bool isHover READ isHover)

public:
    explicit ComboBox(QWidget *parent = nullptr);

    void addItem(const QString &text, const QIcon &icon = QIcon(), const QVariant &userData = QVariant());
    void addItems(const QStringList &texts);
    void clear();
    int count() const { return int(m_items.size()); }
    int currentIndex() const { return m_currentIndex; }
    QString currentText() const;
    // Invalid while nothing is selected, since index -1 falls outside the list.
    QVariant currentData() const { return itemData(m_currentIndex); }
    QVariant itemData(int index) const;
    QString itemText(int index) const;
    QIcon itemIcon(int index) const;
    int findData(const QVariant &value) const;
    // Returns the list by value.
    QList<ComboItem> items() const { return m_items; }

    void setCurrentIndex(int index);
    void setPlaceholderText(const QString &text);
    QString placeholderText() const { return m_placeholderText; }
    // -1 by default; the value is passed on to menu preparation each time the menu opens.
    void setMaxVisibleItems(int count) { m_maxVisibleItems = count; }
    int maxVisibleItems() const { return m_maxVisibleItems; }
    bool isPlaceholderText() const { return m_isPlaceholderText; }
    // Public and the write accessor of the isPlaceholderText property, so the look can also be
    // switched from outside.
    void updateTextState(bool isPlaceholder);

    ArrowAnimation *arrowAni() const { return m_arrowAni; }
    bool isPressed() const { return m_isPressed; }
    bool isHover() const { return m_isHover; }
    ComboBoxMenu *dropMenu() const { return m_dropMenu; }

    // Called on every opening, so each drop-down is a newly created menu.
    virtual ComboBoxMenu *createComboMenu();

signals:
    void currentIndexChanged(int index);
    void currentTextChanged(const QString &text);
    void activated(int index);
    void textActivated(const QString &text);
    void placeholderTextChanged(bool isPlaceholder);

protected:
    bool event(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showComboMenu();
    void onActivated(int index);
    void toggleMenu();

    QList<ComboItem> m_items;
    int m_currentIndex = -1;
    int m_maxVisibleItems = -1;
    QString m_placeholderText;
    bool m_isPlaceholderText = false;
    bool m_isHover = false;
    bool m_isPressed = false;
    // Set when a press on the box has just closed the menu, so the toggle that follows skips once
    // instead of reopening it.
    bool m_menuClosedByPress = false;
    // True only during the base mouse release, to tell a mouse click apart from other clicks.
    bool m_releasingMouse = false;
    ArrowAnimation *m_arrowAni = nullptr;
    // QPointer, so it reads null once the menu object is deleted.
    QPointer<ComboBoxMenu> m_dropMenu;
};

} // namespace FluentQt
