/*
 * Shows HART traffic twice: as a timestamped, colour-coded raw log of every byte, and as a trace
 * table built on HartTraceModel, filtered by HartTraceFilterProxyModel, with a detail pane for the
 * current row. Callers feed it through recordRequest, recordFrame, recordIncompleteFrame and
 * recordTransactionEvent; each builds a HartTraceEntry that appendTraceEntry adds to the model.
 * The search box and the two combo boxes set the proxy's filters, and the count label shows
 * visible rows over all rows. Export writes only the rows the proxy shows, in the proxy's order.
 * The catalogue from setDdCatalog is read only when an entry is built.
 */
#include "monitor/hartmonitorpanel.h"

#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/fittingheaderview.h"
#include "fluentqt/widgets/plaintextedit.h"
#include "fluentqt/widgets/searchlineedit.h"
#include "fluentqt/widgets/strongbodylabel.h"
#include "fluentqt/widgets/tableview.h"
#include "fluentqt/widgets/transparenttoolbutton.h"
#include "hart/hartbytes.h"
#include "hart/hartframe.h"
#include "hart/hartframedecoder.h"
#include "hart/hartresponsedescriber.h"
#include "hart/hartstatus.h"
#include "monitor/harttraceexport.h"
#include "monitor/harttracefilterproxymodel.h"
#include "monitor/harttracemodel.h"
#include "monitor/pagehelpers.h"

#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

// The trace table: the data and result columns share whatever width the other columns leave,
// in a ratio the user sets by dragging either of them.
class ResponsiveTraceTableView : public FluentQt::TableView
{
public:
    // Installs the fitting header, which measures column titles, and hears every section resize so
    // the responsive pair can answer both user drags and other columns changing size.
    explicit ResponsiveTraceTableView(QWidget *parent)
        : FluentQt::TableView(parent)
        , fittingHeader(FluentQt::FittingHeaderView::installOn(this))
    {
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, &ResponsiveTraceTableView::onSectionResized);
    }

    // Shares the leftover width by firstColumnRatio, each column keeping at least 96 pixels when
    // there is room for both. Example: 600 pixels at ratio 0.85 gives first = min(600 - 96,
    // lround(510)) = 504 and second = 96.
    void applyResponsiveColumns()
    {
        const int available = availableResponsiveWidth();
        QHeaderView *header = horizontalHeader();
        if (available <= 0 || !header)
            return;
        int first = kMinimumWidth;
        int second = kMinimumWidth;
        if (available >= 2 * kMinimumWidth) {
            first = qMin(available - kMinimumWidth, int(std::lround(available * firstColumnRatio)));
            first = qMax(first, kMinimumWidth);
            second = available - first;
        } else {
            // A narrow table keeps its last column in view: the two share what is left, each
            // down to its title, before the table has to scroll.
            second = qMax(available / 2, titleWidth(secondResponsiveColumn));
            // Example: 150 pixels left and titles 100 and 80 wide: second gets max(75, 80) = 80,
            // first max(70, 100) = 100, and the 180 total overflows, so the table scrolls
            // sideways.
            first = qMax(available - second, titleWidth(firstResponsiveColumn));
        }
        // Marks the two resizes below as the view's own, so onSectionResized does not take them
        // for a user drag and rewrite the ratio.
        adjustingColumns = true;
        header->resizeSection(firstResponsiveColumn, first);
        header->resizeSection(secondResponsiveColumn, second);
        adjustingColumns = false;
    }

    // The viewport width that the other columns leave; may be zero or negative.
    int availableResponsiveWidth() const
    {
        // Zero until both responsive columns are assigned, so all responsive sizing stays off
        // until the panel sets them.
        if (!model() || firstResponsiveColumn < 0 || secondResponsiveColumn < 0)
            return 0;
        int width = viewport()->width();
        for (int column = 0; column < model()->columnCount(); ++column) {
            if (column != firstResponsiveColumn && column != secondResponsiveColumn)
                width -= horizontalHeader()->sectionSize(column);
        }
        return width;
    }

    // Tells three kinds of resize apart: those made by applyResponsiveColumns itself, a drag of
    // one of the responsive pair, and any other column changing size.
    void onSectionResized(int logicalIndex, int /*oldSize*/, int newSize)
    {
        if (firstResponsiveColumn < 0 || secondResponsiveColumn < 0)
            return;
        const bool responsive = logicalIndex == firstResponsiveColumn || logicalIndex == secondResponsiveColumn;
        if (adjustingColumns) {
            // Resizing a section makes the header size its contents-sized columns at once; a
            // column that grew there is absorbed as soon as this pass is over.
            if (!responsive)
                scheduleApply();
            return;
        }
        const int available = availableResponsiveWidth();
        if (available <= 0)
            return;
        if (responsive) {
            // Example: 600 pixels available and the second column dragged to 180 gives share 0.3,
            // so the ratio becomes 0.7 and the pair is resized to 420 and 180.
            const double share = double(newSize) / available;
            firstColumnRatio = clampedRatio(logicalIndex == firstResponsiveColumn ? share : 1 - share);
            applyResponsiveColumns();
            return;
        }
        // Any other column that grew or shrank is absorbed by the two responsive ones, once the
        // header is done: while it sizes its columns to their contents it sets every section to
        // the width it computed first, and would report a width set here as a drag of the user.
        scheduleApply();
    }

    // The narrowest width that shows the column's title whole.
    int titleWidth(int column) const { return fittingHeader->titleWidth(column); }

    // Measures the narrowest width that shows each column's title whole.
    FluentQt::FittingHeaderView *const fittingHeader;
    // Logical indexes of the two columns that share the leftover width; -1 disables all responsive
    // sizing.
    int firstResponsiveColumn = -1;
    int secondResponsiveColumn = -1;
    // Share of the leftover width the first responsive column takes; always between 0.15 and 0.85,
    // since it starts at 0.5 and drags pass through clampedRatio.
    double firstColumnRatio = 0.5;
    // True only while applyResponsiveColumns resizes its two columns.
    bool adjustingColumns = false;
    // True while a deferred apply is queued.
    bool applyScheduled = false;

protected:
    // The viewport width changed, so the leftover width is shared again by the same ratio.
    void resizeEvent(QResizeEvent *event) override
    {
        FluentQt::TableView::resizeEvent(event);
        applyResponsiveColumns();
    }

private:
    // Floor per responsive column when both fit; below twice this the title widths decide instead.
    static constexpr int kMinimumWidth = 96;

    // A zero-time single shot runs once control is back in the event loop; the flag keeps a burst
    // of resizes down to one queued apply.
    void scheduleApply()
    {
        if (applyScheduled)
            return;
        applyScheduled = true;
        QTimer::singleShot(0, this, [this] {
            applyScheduled = false;
            applyResponsiveColumns();
        });
    }

    // Keeps either column from being dragged below 15 percent of the shared width: a share of 0.95
    // becomes 0.85 and 0.05 becomes 0.15.
    static double clampedRatio(double ratio)
    {
        ratio = qMin(ratio, 0.85);
        return ratio > 0.15 ? ratio : 0.15;
    }
};

namespace {

// Log colours for requests, received frames and the timestamp prefix.
const QString kRequestColor = QStringLiteral("#3b82f6");
const QString kReceiveColor = QStringLiteral("#0f9f8f");
const QString kTimeColor = QStringLiteral("#8a8f98");
// Marks raw bytes inside a detail text; showSelectedFrameDetail looks for it so the bytes are
// never added twice.
const QString kRawDataLabel = QStringLiteral("原始数据：");

// Colour of alert lines, both in the raw log and in the detail pane.
QString alertColorName()
{
    return QStringLiteral("#c42b1c");
}

// Fills a trace row from a decoded frame. A response's result comes from its first two data bytes,
// response code then device status; a response with fewer stays labelled as a plain response. A
// failed checksum flags the row as a problem even when both status bytes are zero.
HartTraceEntry buildFrameTraceEntry(const QString &direction, const HartFrame &frame, quint64 transactionId,
                                    const DdCatalog *catalog)
{
    HartTraceEntry entry;
    entry.timestamp = QDateTime::currentDateTime();
    entry.direction = direction;
    entry.transactionId = transactionId;
    entry.address = frame.addressHex();
    entry.command = frame.commandNumber();
    entry.raw = frame.raw;
    entry.data = HartResponseDescriber::dataHex(frame);
    entry.result = frame.isResponse ? QStringLiteral("响应") : QStringLiteral("请求");
    if (frame.isResponse && frame.data.size() >= 2) {
        const quint8 responseCode = quint8(frame.data.at(0));
        const quint8 deviceStatus = quint8(frame.data.at(1));
        entry.result = QStringLiteral("%1 / %2").arg(describeResponseCode(responseCode), describeDeviceStatus(deviceStatus));
        // Informational status bits count as well: the technician should see every one.
        entry.problem = responseCode != 0 || deviceStatus != 0;
    }
    entry.checksum = frame.checksumOk ? QStringLiteral("通过") : QStringLiteral("失败");
    if (!frame.checksumOk)
        entry.problem = true;
    entry.detail = HartResponseDescriber::describeFrame(frame, catalog);
    return entry;
}

// Lines starting with PV, SV, TV or QV get that variable's colour, checked in that order; a line
// holding either alert word gets the alert colour; any other gets an invalid colour, meaning the
// default text colour.
QColor detailLineColor(const QString &line)
{
    static const QList<QPair<QString, QString>> prefixes = {
        {QStringLiteral("PV"), QStringLiteral("#0f9f8f")},
        {QStringLiteral("SV"), QStringLiteral("#3b82f6")},
        {QStringLiteral("TV"), QStringLiteral("#d97706")},
        {QStringLiteral("QV"), QStringLiteral("#8b5cf6")},
    };
    for (const auto &[prefix, color] : prefixes) {
        if (line.startsWith(prefix))
            return QColor(color);
    }
    if (line.contains(QStringLiteral("异常")) || line.contains(QStringLiteral("不足")))
        return QColor(alertColorName());
    return {};
}

// Rebuilds the detail pane line by line: the first line, the heading, in purple demi-bold, the
// rest coloured by detailLineColor.
void renderFrameDetail(QPlainTextEdit *edit, const QString &text)
{
    edit->clear();
    if (text.isEmpty())
        return; // the placeholder shows
    // Writing through a cursor lets each line carry its own character format.
    QTextCursor cursor(edit->document());
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QTextCharFormat format;
        if (i == 0) {
            format.setForeground(QColor(QStringLiteral("#8a6fd0")));
            format.setFontWeight(QFont::DemiBold);
        } else if (const QColor color = detailLineColor(lines.at(i)); color.isValid()) {
            format.setForeground(color);
        }
        // A block break goes before every line but the first, so no empty line trails the text.
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(lines.at(i), format);
    }
    // Back to the start, so a long detail opens at its heading.
    edit->moveCursor(QTextCursor::Start);
}

} // namespace

// Builds the raw log above an outer splitter handle and, below it, the tool row, then the trace
// table and detail pane sharing an inner splitter; then wires filters, selection and model row
// signals to the count label and detail pane.
HartMonitorPanel::HartMonitorPanel(QWidget *parent)
    : QWidget(parent)
{
    auto *outerLayout = new QVBoxLayout(this);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    outerLayout->setSpacing(0);

    // Consolas where it exists, else whatever the system's monospace font is.
    QFont monospace(QStringLiteral("Consolas"));
    monospace.setStyleHint(QFont::Monospace, QFont::PreferDefault);

    auto *outerSplitter = new QSplitter(Qt::Vertical, this);
    outerSplitter->setChildrenCollapsible(false);
    outerSplitter->setHandleWidth(6);

    auto *topPane = new QWidget(outerSplitter);
    topPane->setMinimumHeight(86);
    auto *topLayout = new QVBoxLayout(topPane);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(5);
    topLayout->addWidget(new FluentQt::StrongBodyLabel(QStringLiteral("原始通信日志"), topPane));
    rawLog = new FluentQt::PlainTextEdit(topPane);
    rawLog->setReadOnly(true);
    rawLog->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rawLog->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    rawLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The raw log keeps at most 2000 blocks, one per appended line; older ones drop off the top.
    rawLog->document()->setMaximumBlockCount(2000);
    rawLog->setAccessibleName(QStringLiteral("HART 原始通信日志"));
    rawLog->setFont(monospace);
    rawLog->setMinimumHeight(58);
    topLayout->addWidget(rawLog, 1);

    auto *bottomPane = new QWidget(outerSplitter);
    auto *bottomLayout = new QVBoxLayout(bottomPane);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(5);
    auto *toolRow = new QHBoxLayout;
    toolRow->setSpacing(6);
    toolRow->addWidget(new FluentQt::StrongBodyLabel(QStringLiteral("结构化 Trace"), bottomPane));

    traceSearch = new FluentQt::SearchLineEdit(bottomPane);
    traceSearch->setObjectName(QStringLiteral("traceSearch"));
    traceSearch->setPlaceholderText(QStringLiteral("筛选 CMD / 地址 / 事务 / 结果 / Hex"));
    traceSearch->setClearButtonEnabled(true);
    traceSearch->setMinimumWidth(180);
    toolRow->addWidget(traceSearch, 1);

    traceDirectionFilter = new FluentQt::ComboBox(bottomPane);
    traceDirectionFilter->setObjectName(QStringLiteral("traceDirectionFilter"));
    traceDirectionFilter->setFixedWidth(102);
    // Each item carries as data the direction text trace rows store (TX, RX, or the event word
    // that recordTransactionEvent writes), which is handed to the proxy on selection.
    traceDirectionFilter->addItem(QStringLiteral("全部方向"), QIcon(), QString());
    traceDirectionFilter->addItem(QStringLiteral("TX"), QIcon(), QStringLiteral("TX"));
    traceDirectionFilter->addItem(QStringLiteral("RX"), QIcon(), QStringLiteral("RX"));
    traceDirectionFilter->addItem(QStringLiteral("事务事件"), QIcon(), QStringLiteral("事件"));
    toolRow->addWidget(traceDirectionFilter);

    traceResultFilter = new FluentQt::ComboBox(bottomPane);
    traceResultFilter->setObjectName(QStringLiteral("traceResultFilter"));
    traceResultFilter->setAccessibleName(QStringLiteral("HART Trace 结果筛选"));
    traceResultFilter->setFixedWidth(112);
    // Item data is the bool handed to setIssuesOnly.
    traceResultFilter->addItem(QStringLiteral("全部结果"), QIcon(), false);
    traceResultFilter->addItem(QStringLiteral("仅问题"), QIcon(), true);
    toolRow->addWidget(traceResultFilter);

    traceCount = new FluentQt::CaptionLabel(QStringLiteral("0 / 0"), bottomPane);
    traceCount->setObjectName(QStringLiteral("traceCount"));
    traceCount->setMinimumWidth(58);
    traceCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    toolRow->addWidget(traceCount);

    auto *exportButton =
        new FluentQt::TransparentToolButton(FluentQt::fluentIcon(FluentQt::FluentIcon::SaveAs, FluentQt::Theme::Auto),
                                            bottomPane);
    exportButton->setObjectName(QStringLiteral("traceExportButton"));
    // The tool-button template's minimum size plus padding (49 x 43) would override the fixed
    // 30 x 30 at every polish; the icon is drawn centred whatever the padding.
    const QString compact =
        QStringLiteral("QToolButton#traceExportButton { padding: 0px; min-width: 30px; min-height: 30px; }");
    FluentQt::setCustomStyleSheet(exportButton, compact, compact);
    exportButton->setFixedSize(30, 30);
    exportButton->setToolTip(QStringLiteral("导出当前筛选结果（CSV / JSON）"));
    exportButton->setAccessibleName(QStringLiteral("导出 HART Trace"));
    installToolTipFilter(exportButton);
    toolRow->addWidget(exportButton, 0, Qt::AlignVCenter);
    bottomLayout->addLayout(toolRow);

    traceModel = new HartTraceModel(this);
    traceProxy = new HartTraceFilterProxyModel(this);
    traceProxy->setSourceModel(traceModel);

    traceView = new ResponsiveTraceTableView(bottomPane);
    traceView->setObjectName(QStringLiteral("traceView"));
    traceView->setModel(traceProxy);
    traceView->setBorderVisible(true);
    traceView->setBorderRadius(8);
    traceView->setSelectionBehavior(QAbstractItemView::SelectRows);
    traceView->setSelectionMode(QAbstractItemView::SingleSelection);
    traceView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    traceView->setWordWrap(false);
    traceView->setTextElideMode(Qt::ElideRight);
    traceView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    traceView->setAccessibleName(QStringLiteral("HART Trace 列表"));
    traceView->verticalHeader()->hide();
    traceView->verticalHeader()->setDefaultSectionSize(30);
    QHeaderView *header = traceView->horizontalHeader();
    // Column 0 is sized by hand, columns 1 to 4 fit their contents, 5 and 6 are the responsive
    // pair, and 7 keeps a fixed width.
    header->setSectionResizeMode(0, QHeaderView::Interactive);
    for (int column = 1; column <= 4; ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(5, QHeaderView::Interactive);
    header->setSectionResizeMode(6, QHeaderView::Interactive);
    header->setSectionResizeMode(7, QHeaderView::Fixed);
    // The responsive pair already fills the leftover width, so stretching the last section would
    // fight it.
    header->setStretchLastSection(false);
    // Room for the widest clock text plus 28 pixels of padding, at least 118, and never narrower
    // than the column title.
    const int timeWidth = qMax(118, traceView->fontMetrics().horizontalAdvance(QStringLiteral("23:59:59.999")) + 28);
    header->resizeSection(0, qMax(timeWidth, traceView->titleWidth(0)));
    header->resizeSection(7, qMax(72, traceView->titleWidth(7)));
    traceView->firstResponsiveColumn = 5;
    traceView->secondResponsiveColumn = 6;
    // Sized once now; resizeEvent repeats it whenever the view's width changes.
    traceView->applyResponsiveColumns();

    auto *innerSplitter = new QSplitter(Qt::Vertical, bottomPane);
    innerSplitter->setChildrenCollapsible(false);
    innerSplitter->setHandleWidth(6);
    innerSplitter->addWidget(traceView);
    frameDetail = new FluentQt::PlainTextEdit(bottomPane);
    frameDetail->setObjectName(QStringLiteral("frameDetail"));
    frameDetail->setReadOnly(true);
    frameDetail->setMinimumHeight(128);
    frameDetail->setPlaceholderText(QStringLiteral("选择响应帧查看变量值、位域含义与原始字节"));
    frameDetail->setFont(monospace);
    frameDetail->setAccessibleName(QStringLiteral("HART 帧解析详情"));
    innerSplitter->addWidget(frameDetail);
    innerSplitter->setStretchFactor(0, 3);
    innerSplitter->setStretchFactor(1, 2);
    innerSplitter->setSizes({300, 190});
    bottomLayout->addWidget(innerSplitter, 1);

    outerSplitter->addWidget(topPane);
    outerSplitter->addWidget(bottomPane);
    outerSplitter->setStretchFactor(0, 0);
    outerSplitter->setStretchFactor(1, 1);
    outerSplitter->setSizes({125, 540});
    outerLayout->addWidget(outerSplitter);

    // Any change of the current row, by keyboard, click or appendTraceEntry following new rows,
    // redraws the detail pane.
    connect(traceView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &HartMonitorPanel::showSelectedFrameDetail);
    connect(traceSearch, &QLineEdit::textChanged, traceProxy, &HartTraceFilterProxyModel::setSearchText);
    connect(traceDirectionFilter, &FluentQt::ComboBox::currentIndexChanged, this, [this] {
        traceProxy->setDirectionFilter(traceDirectionFilter->currentData().toString());
        updateTraceCount();
    });
    connect(traceResultFilter, &FluentQt::ComboBox::currentIndexChanged, this, [this] {
        traceProxy->setIssuesOnly(traceResultFilter->currentData().toBool());
        updateTraceCount();
    });
    // Connected after the proxy's own slot on the same signal, so the count reads the proxy once
    // it has refiltered.
    connect(traceSearch, &QLineEdit::textChanged, this, &HartMonitorPanel::updateTraceCount);
    connect(exportButton, &QAbstractButton::clicked, this, &HartMonitorPanel::exportTrace);
    // Model row changes refresh the count; filter changes refresh it through the connections
    // above.
    connect(traceModel, &QAbstractItemModel::rowsInserted, this, &HartMonitorPanel::updateTraceCount);
    connect(traceModel, &QAbstractItemModel::rowsRemoved, this, &HartMonitorPanel::updateTraceCount);
    connect(traceModel, &QAbstractItemModel::modelReset, this, &HartMonitorPanel::updateTraceCount);

    updateTraceCount();
}

// Adds one timestamped line to the raw log as HTML, with the text escaped so angle brackets and
// ampersands show as written.
void HartMonitorPanel::appendLogLine(const QString &text, const QString &color)
{
    const QString escaped = text.toHtmlEscaped();
    // The colour goes into an attribute: escaped too, so a stray quote cannot open markup.
    const QString body = color.isEmpty()
                             ? escaped
                             : QStringLiteral("<span style=\"color:%1;\">%2</span>").arg(color.toHtmlEscaped(), escaped);
    QScrollBar *bar = rawLog->verticalScrollBar();
    // Decided before the line is added: a reader who scrolled up stays where he is.
    const bool follow = !bar || bar->value() >= bar->maximum() - 4;
    // pre-wrap keeps runs of spaces, such as the two before the hex, and still wraps at the widget
    // width.
    const QString line =
        QStringLiteral("<span style=\"white-space:pre-wrap;\"><span style=\"color:%1;\">[%2]</span> %3</span>")
            .arg(kTimeColor, QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz")), body);
    rawLog->appendHtml(line);
    if (follow && bar)
        bar->setValue(bar->maximum());
}

// Decodes the sent bytes with a fresh decoder so the TX row gets the same fields as a received
// frame; only the first frame found is traced, while the log line shows every byte. A retry number
// of 1 or more goes into the result text.
void HartMonitorPanel::recordRequest(const QByteArray &requestBytes, quint64 transactionId, int retryNumber)
{
    HartFrameDecoder decoder;
    const QList<HartFrame> frames = decoder.feed(requestBytes);
    HartTraceEntry entry;
    if (!frames.isEmpty()) {
        entry = buildFrameTraceEntry(QStringLiteral("TX"), frames.first(), transactionId, ddCatalog);
        entry.result = retryNumber < 1 ? QStringLiteral("已发送")
                                       : QStringLiteral("已发送（延迟重试 %1）").arg(retryNumber);
    } else {
        // No complete frame: the row keeps the raw hex and is flagged as a problem, so the
        // issues-only filter still shows it.
        const QString hex = hexBytes(requestBytes);
        entry.timestamp = QDateTime::currentDateTime();
        entry.direction = QStringLiteral("TX");
        entry.transactionId = transactionId;
        entry.raw = requestBytes;
        entry.data = hex;
        entry.result = QStringLiteral("无法解析为完整请求帧");
        entry.checksum = QStringLiteral("--");
        entry.problem = true;
        // This detail already holds the raw-data label, so showSelectedFrameDetail does not append
        // the bytes again.
        entry.detail = QStringLiteral("时间：%1\n方向：TX\n事务 ID：%2\n结果：无法解析为完整请求帧\n原始数据：%3")
                           .arg(entry.timestamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                                QString::number(transactionId), hex);
    }
    appendLogLine(QStringLiteral("TX %1 字节  %2").arg(QString::number(requestBytes.size()), hexBytes(requestBytes)),
                  kRequestColor);
    appendTraceEntry(entry);
}

// Logs and traces one decoded frame; any direction other than TX takes the received colour.
void HartMonitorPanel::recordFrame(const QString &direction, const HartFrame &frame, quint64 transactionId)
{
    appendLogLine(QStringLiteral("%1 %2 字节  %3").arg(direction, QString::number(frame.raw.size()), hexBytes(frame.raw)),
                  direction == QLatin1String("TX") ? kRequestColor : kReceiveColor);
    appendTraceEntry(buildFrameTraceEntry(direction, frame, transactionId, ddCatalog));
}

// Records bytes left when the inter-byte time-out ended reception before a frame closed; the row
// is always a problem and its log line uses the alert colour.
void HartMonitorPanel::recordIncompleteFrame(const QByteArray &pendingData, quint64 transactionId)
{
    const QString hex = hexBytes(pendingData);
    appendLogLine(QStringLiteral("RX %1 字节  %2 | 帧间超时，未形成完整帧").arg(QString::number(pendingData.size()), hex),
                  alertColorName());
    HartTraceEntry entry;
    entry.timestamp = QDateTime::currentDateTime();
    entry.direction = QStringLiteral("RX");
    entry.transactionId = transactionId;
    entry.raw = pendingData;
    entry.data = QStringLiteral("帧间超时，未形成完整帧");
    entry.result = QStringLiteral("不完整帧");
    entry.checksum = QStringLiteral("--");
    entry.problem = true;
    entry.detail = QStringLiteral("时间：%1\n方向：RX\n结果：帧间超时，未形成完整 HART 帧\n原始数据：%2")
                       .arg(entry.timestamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), hex);
    appendTraceEntry(entry);
}

// Adds a trace row with no bytes; its direction is the event word the direction filter's last item
// selects, and the caller decides whether it counts as a problem. Its detail lacks the raw-data
// label, so the pane adds one showing --.
void HartMonitorPanel::recordTransactionEvent(quint64 transactionId, int commandNumber, const QString &result,
                                              bool problem)
{
    HartTraceEntry entry;
    entry.timestamp = QDateTime::currentDateTime();
    entry.direction = QStringLiteral("事件");
    entry.transactionId = transactionId;
    entry.command = commandNumber;
    entry.result = result;
    entry.checksum = QStringLiteral("--");
    entry.problem = problem;
    entry.detail = QStringLiteral("时间：%1\n类型：事务事件\n事务 ID：%2\nCMD：%3\n结果：%4")
                       .arg(entry.timestamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                            QString::number(transactionId), QString::number(commandNumber), result);
    appendTraceEntry(entry);
}

// Kept as a plain pointer and read each time an entry is built, so it must stay valid while frames
// arrive; rows built earlier keep their text.
void HartMonitorPanel::setDdCatalog(const DdCatalog *catalog)
{
    ddCatalog = catalog;
}

void HartMonitorPanel::clear()
{
    rawLog->clear();
    traceModel->clear();
    frameDetail->clear();
}

// Example: with five visible rows and the fifth current, a new row that passes the filter becomes
// current and is scrolled into view; with the second current, the selection stays. A row the
// filter hides maps to an invalid index and nothing moves.
void HartMonitorPanel::appendTraceEntry(const HartTraceEntry &entry)
{
    const QModelIndex current = traceView->currentIndex();
    // Follow new rows while the selection stands on the last visible row, or nowhere.
    const bool follow = !current.isValid() || traceProxy->rowCount() == current.row() + 1;
    traceModel->appendEntry(entry);
    // Entries are appended at the model's end, so its last source row is the one just added.
    const QModelIndex newest = traceProxy->mapFromSource(traceModel->index(traceModel->rowCount() - 1, 0));
    if (follow && newest.isValid()) {
        traceView->setCurrentIndex(newest);
        traceView->scrollTo(newest, QAbstractItemView::EnsureVisible);
    }
}

void HartMonitorPanel::updateTraceCount()
{
    // Rows passing the filters, then every row the model holds.
    traceCount->setText(
        QStringLiteral("%1 / %2").arg(QString::number(traceProxy->rowCount()), QString::number(traceModel->rowCount())));
}

// Shows the current row's detail, appending the raw bytes when the text lacks them; with no
// current row the text is empty and the pane shows its placeholder.
void HartMonitorPanel::showSelectedFrameDetail()
{
    const QModelIndex source = traceProxy->mapToSource(traceView->currentIndex());
    const HartTraceEntry entry = source.isValid() ? traceModel->entryAt(source.row()) : HartTraceEntry();
    QString text = entry.detail;
    if (source.isValid() && !text.contains(kRawDataLabel)) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += kRawDataLabel + (entry.raw.isEmpty() ? QStringLiteral("--") : hexBytes(entry.raw));
    }
    renderFrameDetail(frameDetail, text);
}

void HartMonitorPanel::exportTrace()
{
    // Default name: a timestamped CSV in the home folder, so exports do not overwrite one another.
    const QString defaultFile = QDir(QDir::homePath())
                                    .filePath(QStringLiteral("hart-trace-%1.csv")
                                                  .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    const QString path = askForFile(this, QStringLiteral("导出当前 Trace 筛选结果"), defaultFile,
                                    QStringLiteral("CSV 文件 (*.csv);;JSON 文件 (*.json)"), FileDialogPurpose::Save);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    QString error;
    if (exportFilteredTrace(path, &error)) {
        QMessageBox::information(this, QStringLiteral("导出完成"),
                                 QStringLiteral("已导出 %1 条 Trace 记录。\n%2")
                                     .arg(QString::number(traceProxy->rowCount()), QDir::toNativeSeparators(path)));
    } else {
        QMessageBox::warning(this, QStringLiteral("导出失败"), error);
    }
}

// Collects the source row behind each visible row in proxy order, so the export follows the
// table's filter and order instead of the model's full list.
bool HartMonitorPanel::exportFilteredTrace(const QString &path, QString *error)
{
    QList<int> sourceRows;
    sourceRows.reserve(traceProxy->rowCount());
    for (int row = 0; row < traceProxy->rowCount(); ++row) {
        const QModelIndex source = traceProxy->mapToSource(traceProxy->index(row, 0));
        if (source.isValid())
            sourceRows.append(source.row());
    }
    return writeTraceExport(*traceModel, path, sourceRows, error);
}

#include "moc_hartmonitorpanel.cpp"
