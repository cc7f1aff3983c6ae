/*
 * Paints the selection band of a picker panel: a rounded rectangle in the theme's background
 * color, with the texts of the rows under it copied on top. It takes no mouse input and only
 * mirrors its columns, so any scroll in them must end in update() for the texts to follow.
 */
#include "fluentqt/extra/itemmaskwidget.h"

#include "fluentqt/extra/cyclelistwidget.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/widgets/painttheme.h"

#include <QPainter>

namespace FluentQt {

namespace {

// Draws one row's text into the band at the row's own alignment.
void drawItemText(QPainter *painter, const QListWidgetItem *item, int y)
{
    const Qt::Alignment align = Qt::Alignment(item->data(Qt::TextAlignmentRole).toInt());
    const QSize size = item->sizeHint();
    int x = 4;
    int w = size.width();
    // Left-aligned text starts 15 px in; right-aligned text keeps x at 4 but loses 15 px of width,
    // so an 80 px row ends at 69.
    if (align & Qt::AlignLeft) {
        x = 15;
    } else if (align & Qt::AlignRight) {
        w = qMax(0, w - 15);
    }
    painter->drawText(QRect(x, y, w, size.height()), int(align), item->text());
}

} // namespace

ItemMaskWidget::ItemMaskWidget(const QList<CycleListWidget *> &listWidgets, QWidget *parent)
    : QWidget(parent)
    , m_listWidgets(listWidgets)
{
    setFixedHeight(37);
    // The band lies over the columns; clicks and the wheel belong to the columns under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
    setStyleName(this, QStringLiteral("ItemMaskWidget"));
    setStyleSource(this, StyleSourceId::TimePicker);
}

void ItemMaskWidget::setListWidgets(const QList<CycleListWidget *> &widgets)
{
    m_listWidgets = widgets;
    update();
}

void ItemMaskWidget::setLightBackgroundColor(const QColor &color)
{
    m_lightBackgroundColor = color;
    update();
}

void ItemMaskWidget::setDarkBackgroundColor(const QColor &color)
{
    m_darkBackgroundColor = color;
    update();
}

void ItemMaskWidget::setCustomBackgroundColor(const QColor &light, const QColor &dark)
{
    m_lightBackgroundColor = light;
    m_darkBackgroundColor = dark;
    update();
}

void ItemMaskWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    const bool dark = isDarkThemeNow();
    painter.setBrush(colorOrAccent(dark ? m_darkBackgroundColor : m_lightBackgroundColor));
    painter.drawRoundedRect(rect().adjusted(4, 0, -3, 0), 5, 5);

    painter.setPen(dark ? Qt::black : Qt::white);
    painter.setFont(font());
    int offset = 0;
    for (CycleListWidget *column : std::as_const(m_listWidgets)) {
        if (!column)
            continue;
        painter.save();
        // The probe is half an item across the column, plus the band's x and 4, with the band's
        // own x and y used as coordinates in the column.
        const int probeX = column->itemSize().width() / 2 + x() + 4;
        QListWidgetItem *upper = column->itemAt(probeX, y() + 6);
        if (!upper) {
            painter.restore();
            continue;
        }
        // Shifts painting so the row's text sits where the row really is: a row whose top is at
        // 150 under a band at 156 gives a shift of 150 - 156 + 7 = 1.
        painter.translate(offset, column->visualItemRect(upper).y() - y() + 7);
        drawItemText(&painter, upper, 0);
        // A second row straddling the band's lower edge is drawn one band height below the first.
        if (QListWidgetItem *lower = column->itemAt(probeX, y() + height() - 6))
            drawItemText(&painter, lower, height());
        painter.restore();
        offset += upper->sizeHint().width() + 8;
    }
}

} // namespace FluentQt

#include "moc_itemmaskwidget.cpp"
