// Time of one full rebuild of the DD workspace tree, per view: every search keystroke, filter
// change and identity change rebuilds the whole tree. The DD is generated: 2,000 variables,
// 400 commands and 200 menus. Each view is rebuilt by typing into the search box, the way a user
// triggers it; the median of the runs is printed per view and search text.
#include "fluentqt/window/pivot.h"
#include "tests/support/ddfiles/ddtestdevice.h"
#include "workspace/dddevicepage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRuns = 15;
constexpr double kBudgetMs = 30.0;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Alternates between two search texts so that every keystroke really changes the text.
double rebuildMs(QLineEdit *search, const QString &text)
{
    QList<double> samples;
    for (int run = 0; run < kRuns; ++run) {
        search->setText(QStringLiteral("\x01"));
        QElapsedTimer timer;
        timer.start();
        search->setText(text);
        samples.append(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(samples);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    DdTestDeviceSize size;
    size.variables = 2000;
    size.commands = 400;
    size.menus = 200;
    size.methods = 20;
    size.charts = 0;
    const DdTestDevice device(size);
    QTemporaryDir work;
    QString error;
    const QString set = work.filePath(QStringLiteral("set"));
    if (!device.writer.writeTo(set + QLatin1Char('/') + device.fileBaseName() + QStringLiteral(".fm8"), &error)) {
        std::fprintf(stderr, "cannot write the DD: %s\n", qPrintable(error));
        return 1;
    }
    DdDevicePage page(set, nullptr);
    if (!page.isLoaded()) {
        std::fprintf(stderr, "DD did not load: %s\n", qPrintable(page.loadError()));
        return 1;
    }
    page.resize(1400, 900);
    page.show();
    auto *search = page.findChild<QLineEdit *>(QStringLiteral("ddCommandSearch"));
    auto *mode = page.findChild<FluentQt::Pivot *>(QStringLiteral("ddBrowseMode"));
    if (!search || !mode)
        return 1;

    std::printf("DD workspace tree rebuild, median of %d runs (budget %.0f ms)\n", kRuns, kBudgetMs);
    bool within = true;
    for (const QString &view : {QStringLiteral("menu"), QStringLiteral("commands")}) {
        mode->setCurrentItem(view);
        for (const QString &text : {QString(), QStringLiteral("var"), QStringLiteral("12"), QStringLiteral("zzz")}) {
            const double ms = rebuildMs(search, text);
            within = within && ms < kBudgetMs;
            std::printf("  %-8s search %-6s %8.2f ms\n", qPrintable(view),
                        qPrintable(text.isEmpty() ? QStringLiteral("(none)") : QLatin1Char('"') + text + QLatin1Char('"')), ms);
        }
    }
    std::printf("%s\n", within ? "all views within budget" : "some view over budget");
    return 0;
}
