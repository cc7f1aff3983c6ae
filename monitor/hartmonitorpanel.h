#pragma once

#include "monitor/harttraceentry.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

class DdCatalog;
class HartTraceFilterProxyModel;
class HartTraceModel;
class ResponsiveTraceTableView;
struct HartFrame;

namespace FluentQt {
class CaptionLabel;
class ComboBox;
class PlainTextEdit;
class SearchLineEdit;
}

// The traffic monitor of a device page: a coloured, time-stamped raw log of the link above a
// searchable trace of every request, received frame, incomplete frame and transaction event, with
// a readable description of the selected row and an export of the rows the filters show.
class HartMonitorPanel : public QWidget
{
    Q_OBJECT

public:
    explicit HartMonitorPanel(QWidget *parent = nullptr);

    void recordRequest(const QByteArray &requestBytes, quint64 transactionId, int retryNumber);
    void recordFrame(const QString &direction, const HartFrame &frame, quint64 transactionId);
    void recordIncompleteFrame(const QByteArray &pendingData, quint64 transactionId);
    void recordTransactionEvent(quint64 transactionId, int commandNumber, const QString &result, bool problem);
    // One raw-log line; the text shows literally, color is a CSS colour or empty for the default.
    void appendLogLine(const QString &text, const QString &color);
    // Frames recorded from now on are also decoded against this catalogue's response templates.
    // The caller keeps it alive as long as the panel; null turns that off.
    void setDdCatalog(const DdCatalog *catalog);

    // Writes the rows the filters show, in table order, to path (CSV, or JSON by suffix).
    bool exportFilteredTrace(const QString &path, QString *error);

public slots:
    void clear();

private:
    void appendTraceEntry(const HartTraceEntry &entry);
    void updateTraceCount();
    void showSelectedFrameDetail();
    void exportTrace();

    FluentQt::PlainTextEdit *rawLog = nullptr;
    FluentQt::SearchLineEdit *traceSearch = nullptr;
    FluentQt::ComboBox *traceDirectionFilter = nullptr;
    FluentQt::ComboBox *traceResultFilter = nullptr;
    FluentQt::CaptionLabel *traceCount = nullptr;
    ResponsiveTraceTableView *traceView = nullptr;
    FluentQt::PlainTextEdit *frameDetail = nullptr;
    HartTraceModel *traceModel = nullptr;
    HartTraceFilterProxyModel *traceProxy = nullptr;
    const DdCatalog *ddCatalog = nullptr;
};
