/*
 * Checks the text wrapping helpers with data-driven QtTest cases. Each checked unit counts as
 * width 2 when it falls in one of the wide ranges and 1 otherwise, and a text's width is the sum
 * over its UTF-16 units. Lines are split into tokens, and wrapping works on one line or on
 * multi-line text. Every slot has a matching _data slot whose rows QtTest feeds in by column name,
 * and the last case checks width limits and lost characters on a long mixed message instead of an
 * exact result. The helpers need no GUI, so the test runs without an application object.
 */
#include "fluentqt/widgets/textwrap.h"

#include <QtTest>

using namespace FluentQt;

class TestTextWrap : public QObject
{
    Q_OBJECT

private slots:
    // Each wide range yields four rows: the unit just below it (1), its first and last unit (2)
    // and the unit just above it (1). For example, {0xAC00, 0xD7A3} gives U+ABFF→1, U+AC00→2,
    // U+D7A3→2 and U+D7A4→1.
    void charWidth_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("width");
        // Both edges of every wide range, and the units just outside them.
        const QList<QPair<int, int>> ranges = {{0x1100, 0x115F}, {0x2329, 0x232A}, {0x2E80, 0xA4CF},
                                               {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE10, 0xFE19},
                                               {0xFE30, 0xFE6F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}};
        for (const auto &range : ranges) {
            QTest::addRow("U+%04X before", range.first - 1) << range.first - 1 << 1;
            QTest::addRow("U+%04X first", range.first) << range.first << 2;
            QTest::addRow("U+%04X last", range.second) << range.second << 2;
            QTest::addRow("U+%04X after", range.second + 1) << range.second + 1 << 1;
        }
        QTest::newRow("latin") << int('A') << 1;
        QTest::newRow("line feed") << 0x0A << 1;
        QTest::newRow("ideograph") << 0x4E2D << 2;
        QTest::newRow("full-width comma") << 0xFF0C << 2;
        QTest::newRow("ideographic full stop") << 0x3002 << 2;
        // A lone high surrogate falls in no range and counts as 1, because width is judged per
        // UTF-16 unit and not per code point.
        QTest::newRow("high surrogate") << 0xD83D << 1;
    }

    void charWidth()
    {
        QFETCH(int, unit);
        QFETCH(int, width);
        // The int goes through char16_t so that each row is tested as exactly one UTF-16 unit.
        QCOMPARE(charDisplayWidth(QChar(char16_t(unit))), width);
    }

    void textWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("ascii") << QStringLiteral("HART 7") << 6;
        QTest::newRow("chinese") << QStringLiteral("设备标签") << 8;
        // Two wide units make 4, the space and the digit make 2, the wide colon makes 2 and the
        // last two wide units make 4, for a total of 12.
        QTest::newRow("mixed") << QStringLiteral("命令 0：读取") << 12;
        // The emoji is a surrogate pair, and each half counts 1 as in the high-surrogate row,
        // giving 2.
        QTest::newRow("outside the BMP counts both halves") << QStringLiteral("\U0001F600") << 2;
    }

    void textWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QCOMPARE(textDisplayWidth(text), width);
    }

    void tokens_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("narrow runs") << QStringLiteral("ab cd") << QStringList{"ab", " ", "cd"};
        // Spaces and tabs are never merged: each blank becomes its own token.
        QTest::newRow("every blank alone") << QStringLiteral("a  \tb") << QStringList{"a", " ", " ", "\t", "b"};
        // A run of narrow units stays as one token, while every wide unit, wide punctuation
        // included, is split off alone.
        QTest::newRow("every wide unit alone")
            << QStringLiteral("ab一二，c") << QStringList{"ab", QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("，"), "c"};
    }

    void tokens()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, tokens);
        QCOMPARE(splitWrapTokens(line), tokens);
    }

    void wrapText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << 10 << QString();
        // A CR LF pair counts as one break, so the empty line between the two pairs survives as
        // "\n\n".
        QTest::newRow("CR LF pairs keep the empty line") << QStringLiteral("a\r\n\r\nb") << 10 << QStringLiteral("a\n\nb");
        QTest::newRow("lone CR breaks") << QStringLiteral("a\rb") << 10 << QStringLiteral("a\nb");
        // LF followed by CR is not a pair, so it makes two breaks and an empty line.
        QTest::newRow("LF CR is two breaks") << QStringLiteral("a\n\rb") << 10 << QStringLiteral("a\n\nb");
        QTest::newRow("trailing break leaves an empty line") << QStringLiteral("a\n") << 10 << QStringLiteral("a\n");
        // Leading and trailing blanks go, and the inner run of spaces and tabs becomes a single
        // space.
        QTest::newRow("blanks collapse without wrapping") << QStringLiteral("  a \t\t b  ") << 40 << QStringLiteral("a b");
        // "hello" fills width 5, so the following space would start the next line and is dropped.
        QTest::newRow("blank beginning a line is dropped") << QStringLiteral("hello world") << 5 << QStringLiteral("hello\nworld");
        QTest::newRow("long word is cut") << QStringLiteral("abcdefghij") << 4 << QStringLiteral("abcd\nefgh\nij");
        QTest::newRow("five ideographs at 4") << QStringLiteral("一二三四五") << 4 << QStringLiteral("一二\n三四\n五");
        // "ab " uses all 3 columns, and "一" needs 2 more, so it breaks there; the two wide units
        // together make 4 > 3, so they also go on separate lines.
        QTest::newRow("narrow then wide") << QStringLiteral("ab 一二") << 3 << QStringLiteral("ab\n一\n二");
        // Width 6: "写入" is 4, the space makes 5, and adding "PV" would make 7, so it breaks. Then
        // "PV" is 2, the space 3 and "量" 5, while "程" would make 7.
        QTest::newRow("mixed words") << QStringLiteral("写入 PV 量程") << 6 << QStringLiteral("写入\nPV 量\n程");
        // The first four wide units fill 8 exactly; the wide comma opens the second line and
        // counts as 2 like the ideographs.
        QTest::newRow("full-width punctuation is wide")
            << QStringLiteral("连接失败，请重试。") << 8 << QStringLiteral("连接失败\n，请重试\n。");
        // The first word plus a space is 7, and adding "0x1A" would make 11 > 10, so the hex code
        // moves down whole; the second line is 4+1+4 = 9.
        QTest::newRow("hex code stays whole")
            << QStringLiteral("响应码 0x1A 超时") << 10 << QStringLiteral("响应码\n0x1A 超时");
        QTest::newRow("fits exactly") << QStringLiteral("设备标签") << 8 << QStringLiteral("设备标签");
        QTest::newRow("width 0 acts as 1") << QStringLiteral("中") << 0 << QStringLiteral("中");
        // A width of 0 or less is treated as 1: narrow units go one per line, and a wide unit
        // still stands alone even though it exceeds 1.
        QTest::newRow("negative width acts as 1") << QStringLiteral("ab") << -5 << QStringLiteral("a\nb");
        QTest::newRow("each line on its own") << QStringLiteral("abcdef\nxy") << 3 << QStringLiteral("abc\ndef\nxy");
    }

    void wrapText()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(FluentQt::wrapText(text, width), expected);
    }

    void wrapLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        // Unlike the wrapText row above, wrapLine keeps the blank that follows the cut piece "def"
        // at the start of the next line.
        QTest::newRow("blank after a filled piece stays") << QStringLiteral("abcdef gh") << 3 << QStringLiteral("abc\ndef\n gh");
        // "ab " fits width 3 but the second space does not; blanks left at a line's end are
        // removed, so no line ends in a space.
        QTest::newRow("trailing blanks leave every line") << QStringLiteral("ab  cd") << 3 << QStringLiteral("ab\ncd");
        QTest::newRow("a wide unit is never split") << QStringLiteral("一二") << 1 << QStringLiteral("一\n二");
        // Width 0 must still advance one unit per line; otherwise the loop would place nothing and
        // never finish.
        QTest::newRow("zero width does not hang") << QStringLiteral("abc") << 0 << QStringLiteral("a\nb\nc");
    }

    void wrapLine()
    {
        QFETCH(QString, line);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(FluentQt::wrapLine(line, width), expected);
    }

    // Every wrapped line of a long mixed message keeps to the width, and nothing is lost but blanks.
    void longMessageKeepsWidth()
    {
        const QString message = QStringLiteral(
            "写入命令 35（设置主变量量程值）已被设备拒绝：响应码 0x10 表示访问受限。"
            "Please check the write-protect switch and the device's configuration change counter, then try again.");
        // 30 and 47 force breaks inside both the wide and narrow parts, and 100 checks a width
        // that holds more per line.
        for (int width : {30, 47, 100}) {
            const QString wrapped = FluentQt::wrapText(message, width);
            for (const QString &line : wrapped.split(QLatin1Char('\n')))
                QVERIFY2(textDisplayWidth(line) <= width, qPrintable(line));
            // The message has no line breaks, so removing spaces from both sides and '\n' from the
            // output checks that only blanks were dropped and only breaks were added.
            QString squeezedIn = message;
            QString squeezedOut = wrapped;
            squeezedIn.remove(QLatin1Char(' '));
            squeezedOut.remove(QLatin1Char(' ')).remove(QLatin1Char('\n'));
            QCOMPARE(squeezedOut, squeezedIn);
        }
    }
};

// No QApplication is created, because the width and wrap helpers use no widgets or fonts.
QTEST_APPLESS_MAIN(TestTextWrap)
#include "tst_textwrap.moc"
