#pragma once

#include <QHeaderView>
#include <QStyleOptionHeaderV2>

class QTableView;
class QTreeView;

namespace FluentQt {

// A horizontal header that paints every title whole: a section sized to its contents is at least
// as wide as its title with the section's padding and border, and the title is centred in the
// section's contents as the style sheet lays them out.
class FittingHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit FittingHeaderView(QWidget *parent = nullptr);

    // Replaces the view's horizontal header, keeping the settings the library's views give it.
    static FittingHeaderView *installOn(QTableView *view);
    static FittingHeaderView *installOn(QTreeView *view);

    // The narrowest section that shows the title of logicalIndex whole; 0 for an empty title.
    int titleWidth(int logicalIndex) const;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;

private:
    QStyleOptionHeaderV2 sectionOption(int logicalIndex, const QRect &rect) const;

    // Set while the base class paints a section's frame; the title is painted separately.
    mutable bool m_paintingFrame = false;
};

} // namespace FluentQt
