// Re-filtering a full structured trace (5000 rows) on a search keystroke, and appending at the cap
// with a filter set. The rows are the ones the monitor panel builds from real frames: decoded
// CMD 3, 9 and 48 replies with their requests, delayed-response and time-out events and
// incomplete frames. Timed twice: the trace model and filter alone, and the panel the user has
// (filter, table and counter, the search typed into its box).
#include "hart/hartframedecoder.h"
#include "monitor/hartmonitorpanel.h"
#include "monitor/harttracefilterproxymodel.h"
#include "monitor/harttracemodel.h"
#include "tests/support/hartfielddevice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// The same five-byte address goes into every request and reply built here, so all recorded rows
// name one device.
const QByteArray kAddress = QByteArray::fromHex("A6E20C1D2E");

// Copies the float's bit pattern and appends its four bytes most significant first; 1.0f, whose
// bits are 0x3F800000, gives 3F 80 00 00.
QByteArray floatBytes(float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((bits >> shift) & 0xFF));
    return out;
}

// Builds the wire frame with the test device helper and runs it through a fresh decoder, taking
// the first frame it returns, so replies reach the panel as decoded frames.
HartFrame frame(quint8 delimiter, quint8 command, const QByteArray &data)
{
    HartFrameDecoder decoder;
    return decoder.feed(HartFieldDevice::buildFrame(delimiter, kAddress, command, data)).value(0);
}

// One transaction's worth of panel records; i varies the values and the outcome.
void record(HartMonitorPanel &panel, int i)
{
    // Ids start at 1 so that each request and the reply or event recorded after it share one
    // transaction id.
    const quint64 id = quint64(i + 1);
    // Two zero bytes lead the CMD 3 reply data, ahead of its values.
    const QByteArray ok(2, '\0');
    // The remainder picks one of six transaction shapes in turn; i = 0, 6, 12… give CMD 3, and any
    // i with remainder 5 takes the default case.
    switch (i % 6) {
    case 0: {
        panel.recordRequest(HartFieldDevice::buildFrame(0x82, kAddress, 3, {}), id, 0);
        // The first value runs from 4.0 to 19.9 as i%160 grows; i = 25 gives 4.0 + 2.5 = 6.5.
        QByteArray data = ok + floatBytes(4.0f + float(i % 160) / 10);
        // Four more entries, each a byte (12 for k = 2, else 32) and the float i/(k+1); i = 6, k =
        // 1 gives 3.0.
        for (int k = 0; k < 4; ++k)
            data += QByteArray(1, char(k == 2 ? 12 : 32)) + floatBytes(float(i) / (k + 1));
        panel.recordFrame(QStringLiteral("RX"), frame(0x86, 3, data), id);
        break;
    }
    case 1: {
        // The four codes asked for in the request; the reply echoes each one at the head of its
        // slot.
        const QByteArray codes = QByteArray::fromHex("0001F6F7");
        panel.recordRequest(HartFieldDevice::buildFrame(0x82, kAddress, 9, codes), id, 0);
        // The third byte keeps only the high nibble of i; i = 19 gives 0x10.
        QByteArray data = QByteArray::fromHex("0040") + QByteArray(1, char(i & 0xF0));
        for (int k = 0; k < 4; ++k)
            data += QByteArray(1, codes.at(k)) + char(64 + k) + char(32) + floatBytes(float(i) * 0.25f + k) + char(0xC0);
        data += QByteArray::fromHex("00007D00");
        panel.recordFrame(QStringLiteral("RX"), frame(0x86, 9, data), id);
        break;
    }
    case 2:
        panel.recordRequest(HartFieldDevice::buildFrame(0x82, kAddress, 48, {}), id, 0);
        // Case 2 runs for i = 2, 8, 14, 20…, whose i%4 alternates 2, 0, 2, 0, so the leading bytes
        // alternate between "0000" and "0810".
        panel.recordFrame(QStringLiteral("RX"),
                          frame(0x86, 48, QByteArray::fromHex(i % 4 ? "0000" : "0810") + QByteArray::fromHex("0100000000000010000400")),
                          id);
        break;
    case 3:
        // The request data is the text padded with zero bytes to 32.
        panel.recordRequest(HartFieldDevice::buildFrame(0x82, kAddress, 22, QByteArray("LT-330").leftJustified(32, '\0')), id, 0);
        panel.recordFrame(QStringLiteral("RX"), frame(0x86, 22, QByteArray::fromHex("2100")), id);
        // A reply is recorded first and then the delayed-response event for the same id, flagged
        // false.
        panel.recordTransactionEvent(id, 22, QStringLiteral("延迟响应 33，第 1 次重试"), false);
        break;
    case 4:
        panel.recordRequest(HartFieldDevice::buildFrame(0x82, kAddress, 1, {}), id, 0);
        // No reply is recorded; only the time-out event, flagged true.
        panel.recordTransactionEvent(id, 1, QStringLiteral("事务响应超时"), true);
        break;
    default:
        panel.recordRequest(HartFieldDevice::buildFrame(0x82, kAddress, 1, {}), id, 0);
        // The raw bytes go in as an incomplete frame under the id of the request just recorded.
        panel.recordIncompleteFrame(QByteArray::fromHex("FFFFFF86A6E20C1D2E0107000041"), id);
        break;
    }
}

// Sample statistics in milliseconds, as measure returns them.
struct Timing
{
    double medianMs = 0;
    double p99Ms = 0;
    double maxMs = 0;
};

// Runs "before" outside the timed span and times only "step", then reads the sorted samples by
// index; 25 runs give median index 12, p99 index 24*99/100 = 23 and max index 24. Runs must be at
// least one.
Timing measure(int runs, const std::function<void()> &before, const std::function<void()> &step)
{
    QList<double> samples;
    for (int run = 0; run < runs; ++run) {
        before();
        QElapsedTimer timer;
        timer.start();
        step();
        // Nanoseconds divided by 1e6 give milliseconds.
        samples << double(timer.nsecsElapsed()) / 1e6;
    }
    std::sort(samples.begin(), samples.end());
    return {samples.at(samples.size() / 2), samples.at((samples.size() - 1) * 99 / 100), samples.last()};
}

// The label is left-aligned in 44 columns so the three figures line up across rows.
void print(const char *what, const Timing &timing, const char *budget)
{
    std::printf("  %-44s median %7.3f ms  p99 %7.3f ms  max %7.3f ms  (budget %s)\n", what, timing.medianMs,
                timing.p99Ms, timing.maxMs, budget);
}

} // namespace

int main(int argc, char **argv)
{
    // Falls back to the offscreen platform only when the caller has not chosen one, so the
    // benchmark runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A count from the first argument is raised to at least 3; text that is not a number reads as
    // 0 and so gives 3.
    const int runs = argc > 1 ? qMax(3, QByteArray(argv[1]).toInt()) : 25;

    HartMonitorPanel panel;
    panel.resize(1200, 800);
    panel.show();
    int transaction = 0;
    // The panel's own model, proxy and search box are found by type and object name, so the
    // benchmark drives exactly the parts the user sees.
    auto *userModel = panel.findChild<HartTraceModel *>();
    auto *userProxy = panel.findChild<HartTraceFilterProxyModel *>();
    auto *search = panel.findChild<QLineEdit *>(QStringLiteral("traceSearch"));
    // Exit code 2 marks a panel whose parts could not be found.
    if (!userModel || !userProxy || !search) {
        std::fprintf(stderr, "trace_filter: panel parts not found\n");
        return 2;
    }
    // Recording continues until both the model holds HartTraceModel::maxRows rows and at least
    // 2400 transactions have gone in.
    while (userModel->rowCount() < HartTraceModel::maxRows || transaction < 2400)
        record(panel, transaction++);
    // Lets queued updates from the recording settle before anything is timed.
    QCoreApplication::processEvents();

    // The same rows in a model and filter of their own.
    HartTraceModel model;
    HartTraceFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // 4000 entries taken cyclically from the panel's rows, one for each timed append below.
    QList<HartTraceEntry> spare;
    for (int row = 0; row < userModel->rowCount(); ++row)
        model.appendEntry(userModel->entryAt(row));
    for (int row = 0; row < 4000; ++row)
        spare << userModel->entryAt(row % userModel->rowCount());

    qint64 detailBytes = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        detailBytes += model.entryAt(row).detail.size();
    int longest = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        longest = qMax(longest, int(model.entryAt(row).detail.size()));
    std::printf("trace_filter: %d rows, detail %lld characters on average, %d at most; %d runs each\n",
                model.rowCount(), detailBytes / model.rowCount(), longest, runs);

    struct Search
    {
        const char *name;
        QString text;
        int expected; // -1: any
    };
    // Each search pairs a term with its expected row count: every row for "CMD", none for the
    // missing term, and any count for the two-term search.
    const QList<Search> searches = {{"re-filter, term in every row (\"CMD\")", QStringLiteral("CMD"), model.rowCount()},
                                    {"re-filter, term in no row", QStringLiteral("no-such-term"), 0},
                                    {"re-filter, two terms (\"RX 0x40\")", QStringLiteral("RX 0x40"), -1}};

    std::printf("trace model and filter:\n");
    for (const Search &s : searches) {
        // The proxy filters when it is next asked for its rows; the table asks at once.
        const Timing t = measure(
            runs,
            [&] {
                // Clearing the search and asking for rows puts the proxy back to its full view,
                // untimed, before each timed re-filter.
                proxy.setSearchText(QString());
                proxy.rowCount();
            },
            [&] {
                proxy.setSearchText(s.text);
                proxy.rowCount();
            });
        print(s.name, t, "16 ms");
        // Checked once after the timing; a wrong count is only reported on stderr and does not
        // change the exit code.
        if (s.expected >= 0 && proxy.rowCount() != s.expected)
            std::fprintf(stderr, "trace_filter: %s shows %d rows\n", s.name, proxy.rowCount());
    }
    proxy.setSearchText(QString());
    // Direction and issues-only are set together in one step, and reset together before each run.
    const Timing directionIssues = measure(
        runs,
        [&] {
            proxy.setDirectionFilter(QString());
            proxy.setIssuesOnly(false);
            proxy.rowCount();
        },
        [&] {
            proxy.setDirectionFilter(QStringLiteral("RX"));
            proxy.setIssuesOnly(true);
            proxy.rowCount();
        });
    print("re-filter, direction RX plus issues only", directionIssues, "16 ms");
    // Both filters are reset so the later measurements start from the unfiltered proxy.
    proxy.setDirectionFilter(QString());
    proxy.setIssuesOnly(false);

    // The search is set and applied before timing, so each append is measured against a proxy that
    // is already filtered.
    proxy.setSearchText(QStringLiteral("PV"));
    proxy.rowCount();
    int next = 0;
    // Runs once per spare entry with nothing done beforehand; next advances each step, so every
    // append uses a different entry.
    const Timing append = measure(spare.size(), [] {}, [&] { model.appendEntry(spare.at(next++)); });
    print("append at the cap, search \"PV\" set", append, "1 ms");
    proxy.setSearchText(QString());

    // What each keystroke would cost if every row's search text were built anew.
    const Timing rebuild = measure(runs, [] {}, [&] {
        qsizetype total = 0;
        for (int row = 0; row < model.rowCount(); ++row)
            total += HartTraceModel::searchText(model.entryAt(row)).size();
        if (total == 0)
            std::fprintf(stderr, "trace_filter: empty search texts\n");
    });
    print("(building all 5000 search texts once)", rebuild, "-");

    std::printf("monitor panel (filter, table, counter):\n");
    for (const Search &s : searches) {
        // Text goes through the search box itself, so the panel's own handling of the box applies
        // the filter and updates table and counter.
        const Timing t = measure(runs, [&] { search->setText(QString()); }, [&] { search->setText(s.text); });
        print(s.name, t, "16 ms");
    }
    search->setText(QStringLiteral("PV"));
    QCoreApplication::processEvents();
    // 6 * id is a multiple of 6, so every call takes the CMD 3 case; the first call uses i =
    // 600000 and transaction id 600001, clear of the ids recorded earlier.
    int id = 100000;
    const Timing record3 = measure(runs * 8, [] {}, [&] { record(panel, 6 * id++); });
    print("record request and CMD 3 reply at the cap", record3, "-");
    return 0;
}
