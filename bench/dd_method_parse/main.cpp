// Parsing time of DD METHOD source, as the DD menu form pays it on every render (one runnability
// check per METHOD item): a METHOD of the shape real DDs carry, and a 256 KiB METHOD with 2000
// ACKNOWLEDGE statements, each of which looks its text up among the source's dictionary calls.
#include "ddmethod/ddmethodinterpreter.h"
#include "tests/support/ddfiles/ddtestmethodwriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <algorithm>
#include <cstdio>

namespace {

// 256 KiB of statements: 2000 status checks with an acknowledgement each (quoted texts and
// dictionary references alternating), the dictionary calls that name them, then assignments.
QString largeMethod()
{
    constexpr int kSize = 256 * 1024;
    QString source = QStringLiteral("{\n");
    for (int i = 0; i < 2000; ++i) {
        source += QStringLiteral("  if ((status_%1 & 0x0F) == %2) {\n").arg(i).arg(i % 16);
        if (i % 2)
            source += QStringLiteral("    ACKNOWLEDGE(\"Step %1: |en|check the loop current\");\n").arg(i);
        else
            source += QStringLiteral("    _get_dictionary_string(%1, prompt_%2, 40);\n    ACKNOWLEDGE(prompt_%2);\n")
                          .arg(5000 + i)
                          .arg(i);
        source += QStringLiteral("  }\n");
    }
    for (int i = 0; source.size() < kSize - 64; ++i)
        source += QStringLiteral("  value_%1 = value_%1 * 2 + (%1 & 0xFF);\n").arg(i % 500);
    source += QString(kSize - 2 - source.size(), QLatin1Char(' '));
    source += QStringLiteral("\n}");
    return source;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

void measure(const char *name, const QString &source, int runs, double budgetMs)
{
    const QString verdict = DdMethodInterpreter::unsupportedStatement(source); // warm-up, patterns compiled
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QString again = DdMethodInterpreter::unsupportedStatement(source);
        times.append(double(timer.nsecsElapsed()) / 1e6);
        if (again != verdict)
            std::printf("  verdict changed between runs\n");
    }
    const double med = median(times);
    std::printf("%-22s %8lld chars  min %9.3f  median %9.3f  max %9.3f ms per parse  (budget %g ms: %s)\n", name,
                static_cast<long long>(source.size()), *std::min_element(times.cbegin(), times.cend()), med,
                *std::max_element(times.cbegin(), times.cend()), budgetMs, med <= budgetMs ? "within" : "OVER");
    std::printf("%-22s verdict: %s\n", "", verdict.isEmpty() ? "runnable" : qPrintable(verdict));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200;
    const QString realistic = QString::fromUtf8(DdTestMethods::realisticSource(1, 0x10000, 0x10001, 128, 129, 300));
    measure("realisticSource", realistic, runs, 1.0);
    measure("256 KiB, 2000 ACK", largeMethod(), qMax(5, runs / 20), 200.0);
    return 0;
}
