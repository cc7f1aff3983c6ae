/*
 * Declares a flow layout that packs items into equal-width columns, with a minimum column width
 * (200 by default) and an optional cap (-1 for none), whose setters re-run the layout.
 */
#pragma once

#include "fluentqt/widgets/flowlayout.h"

namespace FluentQt {

// A flow layout whose items form columns of equal width.
class AdaptiveFlowLayout : public FlowLayout
{
    Q_OBJECT
    Q_PROPERTY(int widgetMinimumWidth READ widgetMinimumWidth WRITE setWidgetMinimumWidth)
    Q_PROPERTY(int widgetMaximumWidth READ widgetMaximumWidth WRITE setWidgetMaximumWidth)

public:
    explicit AdaptiveFlowLayout(QWidget *parent = nullptr, bool animationEnabled = false, bool tight = false);

    int widgetMinimumWidth() const { return m_widgetMinimumWidth; }
    int widgetMaximumWidth() const { return m_widgetMaximumWidth; }

public slots:
    void setWidgetMinimumWidth(int width);
    void setWidgetMaximumWidth(int width);
    void clearWidgetMaximumWidth();

protected:
    int doLayout(const QRect &rect, bool move) override;

private:
    // Never below 1 once set through the setter; decides the column count.
    int m_widgetMinimumWidth = 200;
    int m_widgetMaximumWidth = -1;
};

} // namespace FluentQt
