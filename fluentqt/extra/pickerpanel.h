/*
 * Declares the picker pop-up widget. Its frame, layouts, columns, item mask, separator and three
 * tool buttons are held as pointers that start null, and most are handed out through getters so
 * callers can restyle or extend the panel. Columns come from addColumn and are afterwards
 * addressed by integer index in the setters, in columnValue and in columnValueChanged. exec shows
 * the panel at a point, animated unless ani is false. fadeOut and isClosing cover the closing
 * side, and createRevealAnimation ties the opacity animation to applyRevealMask.
 */
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QFrame;
class QPropertyAnimation;
class QHBoxLayout;
class QVBoxLayout;

namespace FluentQt {

class CycleListWidget;
class ItemMaskWidget;
class SeparatorWidget;
class TransparentToolButton;

// The pop-up of a time or date picker: one scrolling column per picker column, a highlight band
// over the middle row and confirm, reset and cancel buttons. It deletes itself after closing.
class PickerPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool resetEnabled READ isResetEnabled WRITE setResetEnabled)
    Q_PROPERTY(bool scrollButtonRepeatEnabled READ isScrollButtonRepeatEnabled WRITE setScrollButtonRepeatEnabled)

public:
    explicit PickerPanel(QWidget *parent = nullptr);

    QStringList value() const;
    QString columnValue(int index) const;
    bool isResetEnabled() const;
    bool isScrollButtonRepeatEnabled() const { return m_scrollButtonRepeatEnabled; }
    bool isClosing() const { return m_closing; }

    QFrame *view() const { return m_view; }
    // Returns a copy of the list by value; the column widgets it points to are the same ones the
    // panel uses.
    QList<CycleListWidget *> columns() const { return m_columns; }
    ItemMaskWidget *itemMaskWidget() const { return m_itemMaskWidget; }
    TransparentToolButton *confirmButton() const { return m_confirmButton; }
    TransparentToolButton *resetButton() const { return m_resetButton; }
    TransparentToolButton *cancelButton() const { return m_cancelButton; }
    // Hands out m_vBoxLayout; m_hBoxLayout, m_listLayout and m_buttonLayout have no getter.
    QVBoxLayout *viewLayout() const { return m_vBoxLayout; }

    void exec(const QPoint &pos, bool ani = true);
    void fadeOut();

signals:
    void confirmed(const QStringList &value);
    void resetted();
    void columnValueChanged(int index, const QString &value);

public slots:
    void addColumn(const QStringList &items, int width, Qt::Alignment alignment);
    void addColumn(const QStringList &items, int width);
    void setPanelRole(const QString &role);
    void setViewRole(const QString &role);
    void setValue(const QStringList &value);
    void setColumnItems(int index, const QStringList &items);
    void setColumnValue(int index, const QString &value);
    void setResetEnabled(bool enabled);
    void setScrollButtonRepeatEnabled(bool enabled);
    void setSelectedBackgroundColor(const QColor &light, const QColor &dark);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Takes the progress value that the animation built by createRevealAnimation feeds it.
    void applyRevealMask(double progress);
    // The opacity animation that also drives the reveal mask; the caller starts it.
    QPropertyAnimation *createRevealAnimation(double from, double to);

    QFrame *m_view = nullptr;
    ItemMaskWidget *m_itemMaskWidget = nullptr;
    SeparatorWidget *m_hSeparatorWidget = nullptr;
    QHBoxLayout *m_hBoxLayout = nullptr;
    QHBoxLayout *m_listLayout = nullptr;
    QHBoxLayout *m_buttonLayout = nullptr;
    QVBoxLayout *m_vBoxLayout = nullptr;
    QList<CycleListWidget *> m_columns;
    TransparentToolButton *m_confirmButton = nullptr;
    TransparentToolButton *m_resetButton = nullptr;
    TransparentToolButton *m_cancelButton = nullptr;
    bool m_scrollButtonRepeatEnabled = true;
    bool m_closing = false;
};

} // namespace FluentQt
