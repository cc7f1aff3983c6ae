/*
 * Tests how one literal string is chosen. pickLiteralByLanguage picks a text for a language from
 * candidate pointers. keepAotStrings narrows a candidate list in place. DdCatalog::literalString
 * finds a method's numbered string. The lookup tests write the catalog's symbols, literal strings,
 * file headers and methods directly through DdCatalogTestAccess, so each case sets the revision
 * state it depends on before it calls literalString.
 */
#include "dd/ddcatalog.h"
#include "dd/ddliteralstrings.h"
#include "tests/dd/ddcatalogtestaccess.h"
#include "tests/dd/ddreadertesthelpers.h"

#include <QtTest>

using Access = DdCatalogTestAccess;

namespace {

// Fields are in the order language, text, file name, source and number; lookup rows query the
// default number 7 unless they test a mismatch.
DdLiteralString entry(const QString &language, const QString &text, const QString &fileName, const QString &source,
                      int index = 7)
{
    return DdLiteralString{language, text, fileName, source, index};
}

// The name matches the "zero_trim" method symbol that lookup puts in the catalog, and the default
// file name is what lookup_data calls the method's own file.
DdMethod methodOf(const QString &source, const QString &fileName = QStringLiteral("0103.fm8"))
{
    DdMethod method;
    method.name = QStringLiteral("zero_trim");
    method.source = source;
    method.fileName = fileName;
    return method;
}

} // namespace

class TestDdLiteralStrings : public QObject
{
    Q_OBJECT

private slots:
    void pick_data();
    void pick();
    void keepAot();
    void lookup_data();
    void lookup();
    void decimalHeaderTag();
};

void TestDdLiteralStrings::pick_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");
    // A language matches before a region suffix and in any case, and texts are trimmed. Texts that
    // are equal after trimming count once, while two different texts give an empty result. An
    // empty language lets every entry compete.
    QTest::newRow("one text") << QStringList{"zh", "en"} << QStringList{"中文", "English"} << "zh" << "中文";
    QTest::newRow("region suffix, any case") << QStringList{"ZH-cn"} << QStringList{" 中文 "} << "zh" << "中文";
    QTest::newRow("same text twice") << QStringList{"en", "EN"} << QStringList{"A", " A"} << "en" << "A";
    QTest::newRow("ambiguous") << QStringList{"en", "en"} << QStringList{"A", "B"} << "en" << "";
    QTest::newRow("none of the language") << QStringList{"de"} << QStringList{"D"} << "en" << "";
    QTest::newRow("any language") << QStringList{"de", "fr"} << QStringList{"X", "X"} << "" << "X";
}

void TestDdLiteralStrings::pick()
{
    QFETCH(QStringList, languages);
    QFETCH(QStringList, texts);
    QFETCH(QString, language);
    QFETCH(QString, expected);
    QList<DdLiteralString> entries;
    for (qsizetype i = 0; i < languages.size(); ++i)
        entries.append(entry(languages.at(i), texts.at(i), "f.fm8", "01/03"));
    // The candidates point into entries, which is not changed after this loop, so every pointer
    // stays valid.
    QList<const DdLiteralString *> candidates;
    for (const DdLiteralString &e : entries)
        candidates.append(&e);
    QCOMPARE(pickLiteralByLanguage(candidates, language), expected);
}

void TestDdLiteralStrings::keepAot()
{
    const QList<DdLiteralString> entries{entry("en", "a", "x.AOT", ""), entry("en", "b", "x.fm8", ""),
                                         entry("en", "c", "aot", ""), entry("en", "d", "y.aot", "")};
    QList<const DdLiteralString *> candidates{&entries[0], &entries[1], &entries[2], &entries[3]};
    // Filtering keeps the order: "x.AOT" and "y.aot" stay, while "x.fm8" and "aot", which has no
    // dot, go.
    keepAotStrings(&candidates);
    QCOMPARE(candidates, (QList<const DdLiteralString *>{&entries[0], &entries[3]}));
    // A null list must be accepted without effect.
    keepAotStrings(nullptr);
}

void TestDdLiteralStrings::lookup_data()
{
    QTest::addColumn<QList<DdLiteralString>>("strings");
    QTest::addColumn<QString>("otherRevision"); // a symbol of a second revision when not empty
    QTest::addColumn<QString>("methodSource");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    const QString own = QStringLiteral("0103.fm8");
    // Chinese wins over English when both exist for the number.
    QTest::newRow("Chinese first") << QList<DdLiteralString>{entry("en", "Zero", own, "01/03"), entry("zh", "零点", own, "01/03")}
                                   << "" << "01/03" << 7 << "零点";
    // A negative number finds nothing, even when a string carries that number.
    QTest::newRow("negative number") << QList<DdLiteralString>{entry("en", "Zero", own, "01/03", -1)} << "" << "01/03" << -1
                                     << "";
    QTest::newRow("other number") << QList<DdLiteralString>{entry("en", "Zero", own, "01/03", 8)} << "" << "01/03" << 7 << "";
    QTest::newRow("blank text is no candidate")
        << QList<DdLiteralString>{entry("zh", "  ", own, "01/03"), entry("en", "Zero", own, "01/03")} << "" << "01/03" << 7
        << "Zero";
    // A language with two different texts is skipped and the next language is tried.
    QTest::newRow("ambiguous language falls through")
        << QList<DdLiteralString>{entry("zh", "甲", own, "01/03"), entry("zh", "乙", own, "01/03"),
                                  entry("en", "Zero", own, "01/03")}
        << "" << "01/03" << 7 << "Zero";
    QTest::newRow("only the ambiguous pair")
        << QList<DdLiteralString>{entry("en", "A", own, "01/03"), entry("en", "B", own, "01/03")} << "" << "01/03" << 7 << "";
    // A string of the AOT file with the method's base name outranks the own file, even against
    // Chinese text there.
    QTest::newRow("aot companion wins")
        << QList<DdLiteralString>{entry("zh", "对象文件", own, "01/03"), entry("en", "Companion", "0103.AOT", "01/03")}
        << "" << "01/03" << 7 << "Companion";
    QTest::newRow("method's suffix over another file of the base")
        << QList<DdLiteralString>{entry("zh", "fm6 文本", "0103.fm6", "01/03"), entry("en", "fm8 text", own, "01/03")}
        << "" << "01/03" << 7 << "fm8 text";
    // With one revision among the symbols, a string of an unrelated file is used. A second
    // revision (otherRevision) removes such strings but keeps those of the own file.
    QTest::newRow("another file of one revision")
        << QList<DdLiteralString>{entry("en", "Elsewhere", "dev.fms", "01/03")} << "" << "01/03" << 7 << "Elsewhere";
    // An own-file string with an empty source still matches, and it hides every other file.
    QTest::newRow("own file hides other files")
        << QList<DdLiteralString>{entry("zh", "别处", "dev.fms", "01/03"), entry("en", "Own", own, "")} << "" << "01/03" << 7
        << "Own";
    QTest::newRow("another file, two revisions")
        << QList<DdLiteralString>{entry("en", "Elsewhere", "dev.fms", "01/03")} << "01/04" << "01/03" << 7 << "";
    QTest::newRow("own file, two revisions")
        << QList<DdLiteralString>{entry("en", "Own", own, "01/03")} << "01/04" << "01/03" << 7 << "Own";
    QTest::newRow("method without source: own file only")
        << QList<DdLiteralString>{entry("en", "Elsewhere", "dev.fms", "01/03")} << "" << "" << 7 << "";
    QTest::newRow("method without source, own file")
        << QList<DdLiteralString>{entry("en", "Own", own, "01/03")} << "" << "" << 7 << "Own";
    QTest::newRow("other source even in own file")
        << QList<DdLiteralString>{entry("en", "Foreign", own, "02/03")} << "" << "01/03" << 7 << "";
    // Sources compare after leading zeros are dropped, so "0001/0003" matches "1/3".
    QTest::newRow("source written differently")
        << QList<DdLiteralString>{entry("en", "Same", own, "0001/0003")} << "" << "1/3" << 7 << "Same";
}

void TestDdLiteralStrings::lookup()
{
    QFETCH(QList<DdLiteralString>, strings);
    QFETCH(QString, otherRevision);
    QFETCH(QString, methodSource);
    QFETCH(int, index);
    QFETCH(QString, expected);
    DdCatalog catalog;
    // The menu symbol's empty source adds no revision (see row "another file of one revision"), so
    // only a non-empty otherRevision makes two.
    Access::symbols(catalog) = {makeDdSymbol("method", "zero_trim", 1, "01/03"), makeDdSymbol("menu", "m", 2, "")};
    if (!otherRevision.isEmpty())
        Access::symbols(catalog).append(makeDdSymbol("variable", "v", 3, otherRevision));
    Access::literalStrings(catalog) = strings;
    QCOMPARE(catalog.literalString(methodOf(methodSource), index), expected);

    // A nameless method gets an empty string in every row.
    DdMethod unnamed = methodOf(methodSource);
    unnamed.name.clear();
    QCOMPARE(catalog.literalString(unnamed, index), QString());
}

void TestDdLiteralStrings::decimalHeaderTag()
{
    // Header tags are decimal, file tags hexadecimal: revisions below 10 agree, a revision of
    // 10 or more adds a second tag, so strings of other files of the revision drop out.
    DdCatalog catalog;
    Access::symbols(catalog) = {makeDdSymbol("method", "zero_trim", 1, "09/01")};
    Access::literalStrings(catalog) = {entry("en", "Elsewhere", "dev.fms", "09/01")};
    // With device revision 9 and DD revision 1 the header tag agrees with "09/01", so the symbols
    // still span one revision.
    DdFileHeader header;
    header.magicOk = true;
    header.deviceRevision = 9;
    header.ddRevision = 1;
    Access::fileHeaders(catalog) = {header};
    const DdMethod method = methodOf(QStringLiteral("09/01"), QStringLiteral("0901.fm8"));
    QCOMPARE(catalog.literalString(method, 7), QStringLiteral("Elsewhere"));
    // Revision 10 gives a tag that differs from "09/01", so there are two revisions and the string
    // of "dev.fms" no longer counts.
    Access::fileHeaders(catalog)[0].deviceRevision = 10;
    QCOMPARE(catalog.literalString(method, 7), QString());
    // A header without magic adds no tag; a method's own tag counts like a symbol's.
    Access::fileHeaders(catalog)[0].magicOk = false;
    QCOMPARE(catalog.literalString(method, 7), QStringLiteral("Elsewhere"));
    // A stored method whose source names another revision makes two revisions again.
    Access::methods(catalog) = {methodOf(QStringLiteral("0b/01"))};
    QCOMPARE(catalog.literalString(method, 7), QString());
}

QTEST_APPLESS_MAIN(TestDdLiteralStrings)
#include "tst_ddliteralstrings.moc"
