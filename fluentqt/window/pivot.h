#pragma once

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QPropertyAnimation;

namespace FluentQt {

// A row of text tabs with one current tab, marked by a short accent bar that slides under it.
// It only selects; the owner switches its content on currentItemChanged.
class Pivot : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString currentItem READ currentItem WRITE setCurrentItem NOTIFY currentItemChanged)
    Q_PROPERTY(QRect indicatorGeometry READ indicatorGeometry WRITE setIndicatorGeometry)

public:
    explicit Pivot(QWidget *parent = nullptr);

    // Null for an empty key or one already in use; the first item becomes current.
    QAbstractButton *insertItem(int index, const QString &routeKey, const QString &text);
    QAbstractButton *addItem(const QString &routeKey, const QString &text);
    // Null for an unknown key and for an item its owner has deleted.
    QAbstractButton *item(const QString &routeKey) const;
    QString currentItem() const { return m_currentRouteKey; }
    QRect currentIndicatorRect() const;

    QRect indicatorGeometry() const { return m_indicatorGeometry; }
    void setIndicatorGeometry(const QRect &rect);

    QButtonGroup *buttonGroup() const { return m_buttonGroup; }
    QHBoxLayout *hBoxLayout() const { return m_hBoxLayout; }
    QPropertyAnimation *slideAnimation() const { return m_slideAnimation; }

public slots:
    void setCurrentItem(const QString &routeKey);

signals:
    void currentItemChanged(const QString &routeKey);
    void itemClicked(const QString &routeKey);

protected:
    virtual QAbstractButton *createItem(const QString &routeKey, const QString &text);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void snapIndicator();

    QButtonGroup *m_buttonGroup = nullptr;
    QHBoxLayout *m_hBoxLayout = nullptr;
    // Owners may delete item buttons (there is no removal), so the pointers are guarded.
    QHash<QString, QPointer<QAbstractButton>> m_items;
    QString m_currentRouteKey;
    QPropertyAnimation *m_slideAnimation = nullptr;
    QRect m_indicatorGeometry{0, 0, 0, 0};
};

} // namespace FluentQt
