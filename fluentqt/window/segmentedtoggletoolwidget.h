/*
 * Declares the icon segmented selector: a button group, a layout and a slide animation owned by
 * the widget, and the buttons in a list and a key map. QPointer guards both, so deleted buttons
 * read as null. The current key and the animated box rect complete its state.
 */
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QPropertyAnimation;

namespace FluentQt {

// A row of icon toggle buttons; an accent box slides behind the current one.
class SegmentedToggleToolWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString currentItem READ currentItem WRITE setCurrentItem NOTIFY currentItemChanged)
    Q_PROPERTY(QRect selectionGeometry READ selectionGeometry WRITE setSelectionGeometry)

public:
    explicit SegmentedToggleToolWidget(QWidget *parent = nullptr);

    // A checkable icon button under the route key; null for an empty or used key.
    // The first item becomes current.
    QAbstractButton *insertItem(int index, const QString &routeKey, const QIcon &icon);
    QAbstractButton *addItem(const QString &routeKey, const QIcon &icon);
    QAbstractButton *item(const QString &routeKey) const;
    QString currentItem() const { return m_currentRouteKey; }

    QRect selectionGeometry() const { return m_selectionGeometry; }
    void setSelectionGeometry(const QRect &rect);

    QButtonGroup *buttonGroup() const { return m_buttonGroup; }
    QHBoxLayout *hBoxLayout() const { return m_hBoxLayout; }
    QPropertyAnimation *slideAnimation() const { return m_slideAnimation; }

public slots:
    void setCurrentItem(const QString &routeKey);

signals:
    void currentItemChanged(const QString &routeKey);
    void itemClicked(const QString &routeKey);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The current button's geometry, or the null rect when there is none.
    QRect currentItemGeometry() const;
    void snapSelection();

    QButtonGroup *m_buttonGroup = nullptr;
    QHBoxLayout *m_hBoxLayout = nullptr;
    QPropertyAnimation *m_slideAnimation = nullptr;
    // Insertion order, matching the layout; it can hold null entries until the next insertItem
    // purges them.
    QList<QPointer<QAbstractButton>> m_itemList;
    // Values are held as QWidget pointers; item casts them back to buttons.
    QHash<QString, QPointer<QWidget>> m_itemMap;
    QString m_currentRouteKey;
    // Starts null, so the first selection jumps instead of sliding.
    QRect m_selectionGeometry{0, 0, 0, 0};
};

} // namespace FluentQt
