/*
 * Fills the preview table for a request frame. A non-empty error wins. Otherwise the bytes go
 * through a fresh decoder, and the first decoded frame is split into labelled rows, or raw hex is
 * shown when nothing decodes. The table is then fixed to the height of its rows.
 */
#include "workspace/requestframepreview.h"

#include "hart/hartbytes.h"
#include "hart/hartframe.h"
#include "hart/hartframedecoder.h"
#include "hart/hartresponsedescriber.h"

#include <QHeaderView>
#include <QList>
#include <QPair>
#include <QTableWidget>

void showRequestFramePreview(QTableWidget *table, const QByteArray &frame, const QString &error)
{
    if (!table)
        return;
    // This removes the old items, and the row and column counts are set again below.
    table->clear();
    QList<QPair<QString, QString>> rows;
    if (!error.isEmpty()) {
        rows.append({QStringLiteral("预览"), error});
    } else {
        // A fresh decoder keeps bytes from an earlier preview out of this one.
        HartFrameDecoder decoder;
        const QList<HartFrame> frames = decoder.feed(frame);
        if (frames.isEmpty()) {
            rows.append({QStringLiteral("原始帧"), frame.isEmpty() ? QStringLiteral("无") : hexBytes(frame)});
        } else {
            // Only the first decoded frame is shown; any further frames are ignored.
            const HartFrame &f = frames.first();
            rows.append({QStringLiteral("前导符"), QStringLiteral("FF ×%1").arg(f.preambleCount)});
            rows.append({QStringLiteral("定界符"), formatHexByte(f.delimiter)});
            rows.append({QStringLiteral("地址"), f.address.isEmpty() ? QStringLiteral("--") : hexBytes(f.address)});
            rows.append({QStringLiteral("命令"),
                         QStringLiteral("%1 (CMD %2)").arg(formatHexByte(f.commandByte)).arg(f.commandByte)});
            rows.append({QStringLiteral("字节数"), QString::number(f.byteCount)});
            rows.append({QStringLiteral("数据"), f.data.isEmpty() ? QStringLiteral("无") : hexBytes(f.data)});
            rows.append({QStringLiteral("校验"), formatHexByte(f.receivedCheck)});
        }
    }
    table->setColumnCount(2);
    table->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        auto *label = new QTableWidgetItem(rows[row].first);
        // Flagged enabled only, so cells can be neither selected nor edited.
        label->setFlags(Qt::ItemIsEnabled);
        label->setTextAlignment(Qt::AlignCenter);
        auto *value = new QTableWidgetItem(rows[row].second);
        value->setFlags(Qt::ItemIsEnabled);
        // The tooltip shows the whole value when long hex is cut off in the column.
        value->setToolTip(rows[row].second);
        table->setItem(row, 0, label);
        table->setItem(row, 1, value);
    }
    table->resizeRowsToContents();
    // The rows' heights plus 6 pixels, so every row shows without a vertical scroll bar. For
    // example, seven rows of 24 give 174.
    int height = 6;
    for (int row = 0; row < table->rowCount(); ++row)
        height += table->rowHeight(row);
    table->setFixedHeight(height);
}
