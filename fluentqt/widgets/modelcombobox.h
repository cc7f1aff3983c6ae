/*
 * Declares a push button that acts as a combo box over the rows of a QAbstractItemModel, plus free
 * helpers that turn rows into text, icons and menu entries. The private row, data and reset
 * handlers take the same arguments as the model's change signals. The connections for those
 * signals are kept in a list beside a guarded pointer to the model. The current index, the
 * placeholder flag, the hover and press flags and the arrow animation are exposed as properties,
 * and the drop menu comes from the overridable createComboMenu.
 */
#pragma once

#include "fluentqt/widgets/arrowanimation.h"
#include "fluentqt/widgets/comboboxmenu.h"
#include "fluentqt/widgets/comboitem.h"

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>
#include <QPushButton>

namespace FluentQt {

// A combo box whose entries are the rows of an item model; it follows the model's changes.
class ModelComboBox : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(bool isPlaceholderText READ isPlaceholderText WRITE updateTextState)
    Q_PROPERTY(bool iconVisible READ iconVisible WRITE setIconVisible)
    Q_PROPERTY(FluentQt::ArrowAnimation *arrowAni READ arrowAni)
    Q_PROPERTY(bool isPressed READ isPressed)
    Q_PROPERTY(bool isHover READ isHover)

public:
    explicit ModelComboBox(QWidget *parent = nullptr);

    QAbstractItemModel *model() const { return m_model; }
    void setModel(QAbstractItemModel *model);
    int count() const;
    QString itemText(int index) const;
    QIcon itemIcon(int index) const;
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);
    bool isPlaceholderText() const { return m_isPlaceholderText; }
    // The isPlaceholderText property is written through this method rather than through a plain
    // setter.
    void updateTextState(bool isPlaceholder);
    bool iconVisible() const { return m_iconVisible; }
    void setIconVisible(bool visible);
    ArrowAnimation *arrowAni() const { return m_arrowAni; }
    bool isPressed() const { return m_isPressed; }
    bool isHover() const { return m_isHover; }
    ComboBoxMenu *dropMenu() const { return m_dropMenu; }

    // Virtual, so a subclass can return its own ComboBoxMenu subclass for the drop-down.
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
    void updateIcon();
    void onRowsInserted(const QModelIndex &parent, int first, int last);
    void onRowsRemoved(const QModelIndex &parent, int first, int last);
    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);
    void onModelReset();
    void toggleMenu();
    void showComboMenu();
    void onActivated(int index);

    // Guarded pointer: it reads as null once the model is destroyed, so model() can return null
    // even after setModel.
    QPointer<QAbstractItemModel> m_model;
    // Held as QMetaObject::Connection handles, which QObject::disconnect accepts one by one.
    QList<QMetaObject::Connection> m_modelConnections;
    // Starts at -1, before any model row exists.
    int m_currentIndex = -1;
    int m_maxVisibleItems = -1;
    QString m_placeholderText;
    bool m_isPlaceholderText = false;
    bool m_iconVisible = true;
    bool m_isHover = false;
    bool m_isPressed = false;
    bool m_menuClosedByPress = false;
    bool m_releasingMouse = false;
    ArrowAnimation *m_arrowAni = nullptr;
    QPointer<ComboBoxMenu> m_dropMenu;
};

// Text and icon of a model combo box's entry i: the index (i, 0) under the root.
QString modelComboItemText(const QAbstractItemModel *model, int row);
QIcon modelComboItemIcon(const QAbstractItemModel *model, int row);
// The rows of a model combo box as menu entries: text, icon and the row's enabled flag.
QList<ComboItem> modelComboItems(const QAbstractItemModel *model);

} // namespace FluentQt
