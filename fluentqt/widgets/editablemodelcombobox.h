/*
 * An editable line edit that behaves as a combo box whose entries are the rows of an item model.
 * The model and the drop-down menu are held through QPointer, so both read as null once the object
 * they point to is destroyed. The private row and reset handlers take the same parameters as the
 * model's rowsInserted, rowsRemoved, dataChanged and modelReset signals, and m_modelConnections
 * holds QMetaObject::Connection handles beside them. The placeholder, pressed and hover flags are
 * Qt properties, so QObject::property and style sheets can read them.
 */
#pragma once

#include "fluentqt/widgets/comboboxmenu.h"
#include "fluentqt/widgets/lineedit.h"

#include <QAbstractItemModel>
#include <QPointer>

namespace FluentQt {

// An editable combo box whose entries are the rows of an item model.
class EditableModelComboBox : public LineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool isPlaceholderText READ isPlaceholderText WRITE updateTextState)
    Q_PROPERTY(FluentQt::LineEditButton *dropButton READ dropButton)
    Q_PROPERTY(bool isPressed READ isPressed)
    Q_PROPERTY(bool isHover READ isHover)

public:
    explicit EditableModelComboBox(QWidget *parent = nullptr);

    // Returns null rather than a dangling pointer after the model has been destroyed, because
    // m_model is a QPointer.
    QAbstractItemModel *model() const { return m_model; }
    void setModel(QAbstractItemModel *model);
    int count() const;
    QString itemText(int index) const;
    int findText(const QString &text, Qt::MatchFlags flags = Qt::MatchExactly) const;
    QModelIndex addItem(const QString &text, const QIcon &icon = QIcon(), const QVariant &userData = QVariant());
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);
    bool isPlaceholderText() const { return m_isPlaceholderText; }
    // This is also the WRITE accessor of the isPlaceholderText property, so setting that property
    // through the meta-object system calls it.
    void updateTextState(bool isPlaceholder);
    LineEditButton *dropButton() const { return m_dropButton; }
    bool isPressed() const { return m_isPressed; }
    bool isHover() const { return m_isHover; }
    ComboBoxMenu *dropMenu() const { return m_dropMenu; }

    // Virtual, so a subclass can supply its own menu type.
    virtual ComboBoxMenu *createComboMenu();
    void setCompleterMenu(CompleterMenu *menu) override;

signals:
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
    void onRowsInserted(const QModelIndex &parent, int first, int last);
    void onRowsRemoved(const QModelIndex &parent, int first, int last);
    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);
    void onModelReset();
    void toggleMenu();
    void showComboMenu();
    void onActivated(int index);

    QPointer<QAbstractItemModel> m_model;
    QList<QMetaObject::Connection> m_modelConnections;
    // -1 means that no row is current, which is also the starting state.
    int m_currentIndex = -1;
    int m_maxVisibleItems = -1;
    QString m_placeholderText;
    bool m_isPlaceholderText = false;
    bool m_isHover = false;
    bool m_isPressed = false;
    bool m_menuClosedByPress = false;
    LineEditButton *m_dropButton = nullptr;
    // Reads null once the menu is deleted, so callers must check it before use.
    QPointer<ComboBoxMenu> m_dropMenu;
};

} // namespace FluentQt
