/*
 * Shows a trail of BreadcrumbEntry items as flat buttons separated by "›" labels in one horizontal
 * layout. m_items and m_currentIndex are the state, and every change goes through rebuild, which
 * throws away all child widgets and creates them again. Clicking a button emits itemClicked, then
 * calls setCurrentIndex, which cuts the trail after the chosen entry. Clearing, whether by
 * setCurrentIndex(-1) or by an empty setItems, goes through emitCleared, which signals only when
 * there was a current entry.
 */
#include "fluentqt/window/breadcrumbbar.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/transparentpushbutton.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace FluentQt {

BreadcrumbBar::BreadcrumbBar(QWidget *parent)
    : QWidget(parent)
    , m_hBoxLayout(new QHBoxLayout(this))
{
    m_hBoxLayout->setContentsMargins(0, 0, 0, 0);
    m_hBoxLayout->setSpacing(0);
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
    setStyleName(this, QStringLiteral("BreadcrumbBar"));
}

QString BreadcrumbBar::currentItem() const
{
    // Guards the -1 of an empty trail as well as any index left stale, returning an empty key.
    if (m_currentIndex < 0 || m_currentIndex >= m_items.size())
        return QString();
    return m_items.at(m_currentIndex).key;
}

int BreadcrumbBar::indexOfKey(const QString &key) const
{
    // A linear scan; with duplicate keys the first match wins.
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).key == key)
            return i;
    }
    return -1;
}

void BreadcrumbBar::rebuild()
{
    // takeAt(0) returns null once the layout is empty, which ends the loop; the trailing stretch
    // from the last rebuild is removed here too.
    while (QLayoutItem *old = m_hBoxLayout->takeAt(0)) {
        if (QWidget *w = old->widget()) {
            // A clicked button may still be inside its own signal, so it goes later; hidden now
            // so it never shows beside the new trail.
            w->hide();
            w->deleteLater();
        }
        // Deleting the layout item does not delete its widget, which is handled above.
        delete old;
    }

    for (int i = 0; i < m_items.size(); ++i) {
        const BreadcrumbEntry &entry = m_items.at(i);
        auto *button = new TransparentPushButton(entry.text, this);
        button->setFont(font());
        button->setProperty("breadcrumbKey", entry.key);
        // Only the current entry gets "selected" true.
        button->setProperty("selected", i == m_currentIndex);
        setStyleName(button, QStringLiteral("BreadcrumbItem"));
        m_hBoxLayout->addWidget(button, 0);
        // The key is captured by value and looked up again, because m_items can shrink before the
        // click arrives; with duplicate keys this cuts to the first entry carrying the key.
        connect(button, &QAbstractButton::clicked, this, [this, key = entry.key, i] {
            emit itemClicked(key, i);
            setCurrentIndex(indexOfKey(key));
        });
        if (i + 1 < m_items.size()) {
            auto *separator = new QLabel(QStringLiteral("›"), this);
            separator->setAlignment(Qt::AlignCenter);
            // The separator width stands in for spacing, since the layout's spacing is kept at 0:
            // spacing 10 gives 20 px, and a negative spacing gives 0.
            separator->setFixedWidth(std::max(0, 2 * m_spacing));
            setStyleName(separator, QStringLiteral("BreadcrumbSeparator"));
            m_hBoxLayout->addWidget(separator);
        }
    }
    // The stretch packs the trail against the left edge.
    m_hBoxLayout->addStretch();
}

void BreadcrumbBar::setCurrentIndex(int index)
{
    // Re-selecting the current index does nothing, so clicking the last entry emits only
    // itemClicked.
    if (index < -1 || index >= m_items.size() || index == m_currentIndex)
        return;
    if (index == -1) {
        clear();
        return;
    }
    // Drops every entry after the chosen one: with a, b, c, d and index 1, the trail becomes a, b.
    m_items.resize(index + 1);
    m_currentIndex = index;
    rebuild();
    emit currentIndexChanged(index);
    emit currentItemChanged(m_items.at(index).key);
}

void BreadcrumbBar::setCurrentItem(const QString &key)
{
    const int index = indexOfKey(key);
    if (index >= 0)
        setCurrentIndex(index);
}

void BreadcrumbBar::emitCleared(int oldIndex)
{
    if (oldIndex == -1)
        return;
    emit currentIndexChanged(-1);
    emit currentItemChanged(QString());
}

void BreadcrumbBar::clear()
{
    const int oldIndex = m_currentIndex;
    m_items.clear();
    m_currentIndex = -1;
    rebuild();
    // Uses the index saved before the reset, so an empty bar cleared again stays silent.
    emitCleared(oldIndex);
}

void BreadcrumbBar::setItems(const QList<BreadcrumbEntry> &entries)
{
    const int oldIndex = m_currentIndex;
    m_items = entries;
    // Reset first so setCurrentIndex(last) is never skipped as a repeat of the old index, even
    // when the new list has the same length.
    m_currentIndex = -1;
    rebuild();
    if (!m_items.isEmpty())
        setCurrentIndex(int(m_items.size()) - 1);
    else
        emitCleared(oldIndex);
}

void BreadcrumbBar::setSpacing(int spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    // Spacing stays 0 on the layout; the new value takes effect only through the separator widths
    // that rebuild recreates.
    m_hBoxLayout->setSpacing(0);
    rebuild();
}

} // namespace FluentQt

#include "moc_breadcrumbbar.cpp"
