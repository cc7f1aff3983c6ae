/*
 * Declares the breadcrumb bar: a list of entries with one current index, whose key and index are
 * both exposed as notifying properties. Selecting an entry keeps it and drops every entry after
 * it; itemClicked reports the clicked entry before that cut happens.
 */
#pragma once

#include "fluentqt/window/breadcrumbentry.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;

namespace FluentQt {

// A trail of flat text buttons separated by "›"; choosing an earlier entry cuts the trail behind it.
class BreadcrumbBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString currentItem READ currentItem WRITE setCurrentItem NOTIFY currentItemChanged)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing)

public:
    explicit BreadcrumbBar(QWidget *parent = nullptr);

    // Replaces the trail; the last entry becomes current.
    void setItems(const QList<BreadcrumbEntry> &entries);
    void clear();

    QList<BreadcrumbEntry> items() const { return m_items; }
    QString currentItem() const;
    int currentIndex() const { return m_currentIndex; }
    int spacing() const { return m_spacing; }
    QHBoxLayout *hBoxLayout() const { return m_hBoxLayout; }

public slots:
    void setCurrentItem(const QString &key);
    void setCurrentIndex(int index);
    void setSpacing(int spacing);

signals:
    // Emitted with the clicked entry's key and its index before the trail is cut.
    void itemClicked(const QString &key, int index);
    void currentItemChanged(const QString &key);
    void currentIndexChanged(int index);

private:
    void rebuild();
    int indexOfKey(const QString &key) const;
    void emitCleared(int oldIndex);

    // Created in the constructor and owned by the widget; rebuild refills it.
    QHBoxLayout *m_hBoxLayout = nullptr;
    QList<BreadcrumbEntry> m_items;
    // -1 whenever the trail is empty; otherwise the last entry, because selecting cuts the trail
    // there.
    int m_currentIndex = -1;
    // Half the width of each separator label.
    int m_spacing = 10;
};

} // namespace FluentQt
