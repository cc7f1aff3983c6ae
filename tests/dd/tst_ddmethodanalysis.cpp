/*
 * Checks the analysis of device-description method source by building DdMethod and DdLiteralString
 * values in memory and comparing the analysis results with expected values. extractMethodBitFields
 * results are flattened by describe into one line per record, so each data row can state the whole
 * expected list as plain strings. Data-driven slots get their rows from the matching _data
 * function through QTest columns; the remaining slots build their inputs inline and assert several
 * calls in sequence. No file or device is read.
 */
#include "dd/ddmethodanalysis.h"

#include <QtTest>

namespace {

// Source "01/03" and file "0103.fm8" equal the defaults of english(), so strings built there
// belong to the same method unless a test passes another file or source.
DdMethod methodWith(const QString &sourceText, const QString &name = QStringLiteral("set_damping"))
{
    DdMethod method;
    method.name = name;
    method.source = QStringLiteral("01/03");
    method.fileName = QStringLiteral("0103.fm8");
    method.sourceText = sourceText;
    return method;
}

// The braced list passes language, text, file name, source and index in that order; the language
// is always "en".
DdLiteralString english(int index, const QString &text, const QString &fileName = QStringLiteral("0103.fm8"),
                        const QString &source = QStringLiteral("01/03"))
{
    return DdLiteralString{QStringLiteral("en"), text, fileName, source, index};
}

// variable name mask shift [options] {value=text ...}
QString describe(const DdBitField &field)
{
    // Options are joined in list order, so each expected string shows the order the analysis
    // produced, e.g. "[2,1]" for masked comparisons found as 0x08 then 0x04.
    QStringList options;
    for (quint64 option : field.options)
        options << QString::number(option);
    QStringList texts;
    for (auto it = field.optionTexts.cbegin(); it != field.optionTexts.cend(); ++it)
        texts << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    // The mask is printed in lowercase hex without padding, so a mask of 0x0C reads "0xc" and a
    // record with no mask reads "0x0".
    QString out = QStringLiteral("%1 %2 0x%3 %4 [%5]")
                      .arg(field.variableId)
                      .arg(field.name)
                      .arg(field.mask, 0, 16)
                      .arg(field.shift)
                      .arg(options.join(QLatin1Char(',')));
    // The braced text section is added only when option texts exist, so records without texts end
    // at "]".
    if (!texts.isEmpty())
        out += QStringLiteral(" {%1}").arg(texts.join(QLatin1Char(' ')));
    return out;
}

QStringList describeAll(const QList<DdBitField> &fields)
{
    QStringList out;
    for (const DdBitField &field : fields)
        out << describe(field);
    return out;
}

} // namespace

// Each private slot is a test function; a slot named X_data fills the rows that slot X fetches
// with QFETCH.
class TestDdMethodAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void bitFields_data();
    void bitFields();
    void recordProvenance();
    void switchBodies_data();
    void switchBodies();
    void numbers_data();
    void numbers();
    void literalOffset();
    void literalOffsetTies();
    void optionTextsFromNumberedStrings();
    void optionTextsFromQuotedStrings();
    void caseBranchPrompts();
    void aotStringsOfTheMethod();
    void cleanText_data();
    void cleanText();
    void unescape_data();
    void unescape();
};

void TestDdMethodAnalysis::bitFields_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("expected");
    // x is never read through _ivar_value, so neither the switch nor the comparison yields a
    // record.
    QTest::newRow("no local read from a variable")
        << "b = x & 0x30; switch (b) { case 0x10: break; } if ((x & 0x0C) == 0x08) {}" << QStringList{};
    QTest::newRow("mask 0") << "raw = _ivar_value(12); b = raw & 0;" << QStringList{};
    // Worked case: mask 0x30 has its lowest set bit at 4, so case 0x20 gives 2 and case 0x10 gives
    // 1; the expected list is [1,2], ascending, not in case order.
    QTest::newRow("masked local with switch")
        << "raw = _ivar_value(12);\nb = raw & 0x30;\nswitch (b) { case 0x20: break; case 0x10: break; }"
        << QStringList{"12 b 0x30 4 [1,2]"};
    // The raw switch has cases 7, 3, 7; the expected [3,7] is ascending with the duplicate
    // dropped.
    QTest::newRow("switch on the raw local too")
        << "raw = _ivar_value(12); b = raw & 0x30; switch (b) { case 0x10: case 0x20: }\n"
           "switch (raw) { case 7: break; case 3: break; case 7: }"
        << QStringList{"12 b 0x30 4 [1,2]", "12 raw 0x0 0 [3,7]"};
    // Spaces inside the read's parentheses are accepted, and case 0x10 is read as hex, giving 16.
    QTest::newRow("switch on a local only") << "v = _ivar_value( 40000 ) ; switch(v){case 2: case 1: case 0x10:}"
                                            << QStringList{"40000 v 0x0 0 [1,2,16]"};
    // Only labels inside the balanced body count, so case 2 after the closing brace is ignored.
    QTest::newRow("case labels after the closing brace")
        << "v = _ivar_value(5); switch (v) { case 1: { x(); } } case 2:" << QStringList{"5 v 0x0 0 [1]"};
    // When the body never closes, not even case 1 is reported: the row expects no record at all.
    QTest::newRow("braces never balance") << "v = _ivar_value(5); switch (v) { case 1: { case 2:" << QStringList{};
    // With no local, the record is named mask_ plus the mask in lowercase hex; 0x08 and 0x04
    // shifted by 2 give 2 and 1, and 8 repeats 2.
    QTest::newRow("masked comparisons")
        << "raw = _ivar_value(12);\nif ((raw & 0x0C) == 0x08) {}\nif ( ( raw&0x0C ) ==0x04) {}\nif ((raw & 0x0C) == 8) {}"
        << QStringList{"12 mask_c 0xc 2 [2,1]"};
    // b == 0x20 gives 0x20 >> 4 = 2 on b's record, while raw == 0x20 adds the unshifted 32 after
    // raw's switch case 1.
    QTest::newRow("comparison adds to the masked record")
        << "raw = _ivar_value(12); b = raw & 0x30; if (b == 0x20) {} switch (raw) { case 1: }"
           " if (raw == 0x20) {}"
        << QStringList{"12 b 0x30 4 [2]", "12 raw 0x0 0 [1,32]"};
    // Comparing the generated name mask_c with 0x0C adds 0x0C >> 2 = 3 to that record.
    QTest::newRow("comparison with a masked-comparison record")
        << "raw = _ivar_value(12); if ((raw & 0x0C) == 0x04) {} if (mask_c == 0x0C) {}"
        << QStringList{"12 mask_c 0xc 2 [1,3]"};
    // OR-ing flag 0x40 into raw gives 0x40 >> 6 = 1 on the 0x40 record only; c keeps an empty
    // option list but is still listed.
    QTest::newRow("constant OR-ed in")
        << "raw = _ivar_value(12); b = raw & 0x40; c = raw & 0x30; flag = 0x40; raw |= flag;"
        << QStringList{"12 b 0x40 6 [1]", "12 c 0x30 4 []"};
    QTest::newRow("OR into a local that is not the source")
        << "raw = _ivar_value(12); b = raw & 0x40; flag = 0x40; other |= flag;" << QStringList{"12 b 0x40 6 []"};
    // The second read of v replaces the first, so the record carries id 2.
    QTest::newRow("later read of a local replaces the variable")
        << "v = _ivar_value(1); v = _ivar_value(2); switch (v) { case 1: }" << QStringList{"2 v 0x0 0 [1]"};
    // 4294967296 is 2^32; the expected record carries variable id 0.
    QTest::newRow("variable id beyond 32 bits") << "v = _ivar_value(4294967296); switch (v) { case 1: }"
                                                << QStringList{"0 v 0x0 0 [1]"};
    // Spacing, word edges and numbers as the patterns of the analysis read them: \s is the six
    // ASCII spaces only, \w ASCII letters, digits and the underscore, a number 0x and hex digits
    // or else decimal digits.
    QTest::newRow("ascii spaces between the parts")
        << "raw\t=\v_ivar_value\f(\r12\n)\t;\nb\t=\traw\t&\t0x30\t;\nswitch (b) { case 0x10: }"
        << QStringList{"12 b 0x30 4 [1]"};
    // U+00A0 between & and the mask stops that assignment from matching, and no other record is
    // expected either.
    QTest::newRow("no-break space is no space")
        << QString::fromUtf8("raw = _ivar_value(12); b = raw &\u00A00x30; switch (b) { case 0x10: }") << QStringList{};
    // A digit before raw is a word character, so the read is not recognised.
    QTest::newRow("digit before the local") << "9raw = _ivar_value(12); switch (raw) { case 1: }" << QStringList{};
    // é is not an ASCII word character, so a word edge falls before raw and the read counts.
    QTest::newRow("non-ascii letter before the local")
        << QString::fromUtf8("\u00E9raw = _ivar_value(12); switch (raw) { case 1: }") << QStringList{"12 raw 0x0 0 [1]"};
    // 0x with no digits, uppercase 0X30 and 0x3G yield no mask record; only e with 0x0F remains,
    // shift 0.
    QTest::newRow("masks without hex digits")
        << "raw = _ivar_value(12); b = raw & 0x; c = raw & 0X30; d = raw & 0x3G; e = raw & 0x0F; switch (e) { case 1: }"
        << QStringList{"12 e 0xf 0 [1]"};
    // Trace of [1,0,31]: case 1; "0x" gives 0; "0X1F" stops at X and repeats 0; "0x1FZ" gives 31;
    // ===, "= =" and xraw add nothing.
    QTest::newRow("compared numbers end at the first other character")
        << "raw = _ivar_value(12); switch (raw) { case 1: } if (raw == 0x) {} if (raw == 0X1F) {}"
           " if (raw == 0x1FZ) {} if (raw === 5) {} if (raw= =6) {} if (xraw == 7) {}"
        << QStringList{"12 raw 0x0 0 [1,0,31]"};
    // A local may itself be named x_ivar_value or _ivar_value; the call x_ivar_value(4) is not a
    // read.
    QTest::newRow("locals named like the read")
        << "x_ivar_value = _ivar_value(3); a = x_ivar_value(4); _ivar_value = _ivar_value(2);"
           " switch (x_ivar_value) { case 1: } switch (_ivar_value) { case 5: }"
        << QStringList{"3 x_ivar_value 0x0 0 [1]", "2 _ivar_value 0x0 0 [5]"};
    // In a = b = raw & 0x3 the record goes to b; two operands, && and "& &" give none; g=raw&0x0C
    // without spaces gives mask 0xc, so case 4 becomes 1.
    QTest::newRow("chained assignments and doubled marks")
        << "raw = _ivar_value(12); a = b = raw & 0x3; c = raw & d & 0x3; e = raw && 0x3; f = raw & & 0x3;"
           " g=raw&0x0C; switch (b) { case 1: } switch (g) { case 4: }"
        << QStringList{"12 b 0x3 0 [1]", "12 g 0xc 2 [1]"};
    // Each comparison contributes the number directly after raw ==: 3, then 0x1F = 31, then 7 and
    // 9; "== ==" adds nothing.
    QTest::newRow("chained comparisons")
        << "raw = _ivar_value(12); switch (raw) { case 1: } if (a == raw == 3) {} if (raw == == 4) {}"
           " if (raw == 0x1F == 6) {} if (raw==7==8) {} if (raw ==9) {}"
        << QStringList{"12 raw 0x0 0 [1,3,31,7,9]"};
    // Comparisons count inside larger conditions and call arguments: mask 0x3 gives mask_3, x(raw
    // & 0x30) == 0x20 gives 2, and the double-masked one is skipped.
    QTest::newRow("masked comparisons inside conditions")
        << "raw = _ivar_value(12); if ((raw & 0x0C) == 0x08 & (raw & 0x03) == 2) {} if (x(raw & 0x30) == 0x20) {}"
           " if ((raw & 0x30 & 0x10) == 0x10) {}"
        << QStringList{"12 mask_c 0xc 2 [2]", "12 mask_3 0x3 0 [2]", "12 mask_30 0x30 4 [2]"};
    // The UTF-16 unit 0xD800 is a lone surrogate; the whole method then yields no records.
    QTest::newRow("lone surrogate")
        << QStringView(u"raw = _ivar_value(12); switch (raw) { case 1: } \xD800").toString() << QStringList{};
}

void TestDdMethodAnalysis::bitFields()
{
    QFETCH(QString, source);
    QFETCH(QStringList, expected);
    QCOMPARE(describeAll(extractMethodBitFields(methodWith(source), {})), expected);
}

// The expression field keeps the matched statement text: inner spacing is preserved but the
// leading indentation is dropped, the switch header excludes its body, and the comparison excludes
// the if's outer parentheses.
void TestDdMethodAnalysis::recordProvenance()
{
    const QList<DdBitField> fields = extractMethodBitFields(
        methodWith(QStringLiteral("raw = _ivar_value(12);\n  b =  raw & 0x30 ;\nswitch (raw) { case 1: }\n"
                                  "if ((raw & 0x0C) == 0x08) {}"),
                   QStringLiteral("m1")),
        {});
    QCOMPARE(fields.size(), 3);
    QCOMPARE(fields.at(0).expression, QStringLiteral("b =  raw & 0x30 ;"));
    QCOMPARE(fields.at(1).expression, QStringLiteral("switch (raw)"));
    QCOMPARE(fields.at(2).expression, QStringLiteral("(raw & 0x0C) == 0x08"));
    for (const DdBitField &field : fields)
        QCOMPARE(field.methodName, QStringLiteral("m1"));
    // An empty source gives an empty list.
    QVERIFY(extractMethodBitFields(methodWith(QString()), {}).isEmpty());
}

// Each row gives a source, a switch name and the expected text between the braces of the first
// matching switch, or empty when none matches.
void TestDdMethodAnalysis::switchBodies_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("body");
    QTest::newRow("nested braces") << "switch ( a ) { case 1: { x; } }" << "a" << " case 1: { x; } ";
    QTest::newRow("first switch only") << "switch (a) {1} switch (a) {2}" << "a" << "1";
    QTest::newRow("name is a literal") << "switch (a.b) {1}" << "a.b" << "1";
    // The name is taken literally, so "a.b" does not match "axb".
    QTest::newRow("no regex meaning") << "switch (axb) {1}" << "a.b" << "";
    QTest::newRow("other name") << "switch (ab) {1}" << "a" << "";
    QTest::newRow("unbalanced") << "switch (a) { {" << "a" << "";
    // Spacing and word edges as the pattern \bswitch\s*\(\s*name\s*\)\s*\{ reads them: \s is
    // the six ASCII spaces only, \w ASCII letters, digits and the underscore.
    QTest::newRow("ascii spaces") << "switch\t(\va\f)\r\n{1}" << "a" << "1";
    QTest::newRow("no spaces") << "switch(a){1}" << "a" << "1";
    // U+00A0 and, in the next row, U+0085 do not count as spacing.
    QTest::newRow("no-break space") << QString::fromUtf8("switch\u00A0(a) {1}") << "a" << "";
    QTest::newRow("next line") << QString::fromUtf8("switch (a)\u0085{1}") << "a" << "";
    QTest::newRow("word before") << "xswitch (a) {1}" << "a" << "";
    QTest::newRow("underscore before") << "_switch (a) {1}" << "a" << "";
    QTest::newRow("digit before") << "1switch (a) {1}" << "a" << "";
    QTest::newRow("non-ascii letter before") << QString::fromUtf8("\u00E9switch (a) {1}") << "a" << "1";
    QTest::newRow("word after") << "switches (a) {1}" << "a" << "";
    QTest::newRow("later statement") << "switch (b) {0} x switch (a) {1}" << "a" << "1";
    // After the first "switch" fails to match, the search continues and finds the second.
    QTest::newRow("after a failed start") << "switch switch (a) {1}" << "a" << "1";
    // Spaces around the name are absorbed, so an empty name or a name with leading or trailing
    // spaces still matches the same header.
    QTest::newRow("empty name") << "switch ( ) {1}" << "" << "1";
    QTest::newRow("inner space") << "switch (a b) {1}" << "a b" << "1";
    QTest::newRow("leading space in name") << "switch (  a) {1}" << " a" << "1";
    QTest::newRow("trailing space in name") << "switch (a  ) {1}" << "a " << "1";
    QTest::newRow("space name") << "switch (   ) {1}" << " " << "1";
    QTest::newRow("name at the end") << "switch (a" << "a" << "";
    // The pattern matches nothing in text that is not valid UTF-16.
    QTest::newRow("lone surrogate") << QStringView(u"switch (a) {\xD800}").toString() << "a" << "";
}

// Beside the direct call, the body is recomputed from an independent regex and a depth count, and
// both results must equal the expected body.
void TestDdMethodAnalysis::switchBodies()
{
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(QString, body);
    QCOMPARE(switchBody(source, name), body);
    // The statement is the one the pattern finds.
    const QRegularExpression pattern(
        QStringLiteral("\\bswitch\\s*\\(\\s*%1\\s*\\)\\s*\\{").arg(QRegularExpression::escape(name)));
    const QRegularExpressionMatch match = pattern.match(source);
    QString patternBody;
    if (match.hasMatch()) {
        // The first '{' at or after the match start is taken; no row's name contains a brace, so
        // this is the brace that ends the match.
        const qsizetype open = source.indexOf(QLatin1Char('{'), match.capturedStart());
        for (qsizetype i = open, depth = 0; i < source.size(); ++i) {
            // Worked case: "{ case 1: { x; } }" runs depth 1, 2, 1, 0; at zero the text between
            // the outer braces is taken, and if depth never returns to zero the body stays empty.
            depth += source.at(i) == QLatin1Char('{') ? 1 : source.at(i) == QLatin1Char('}') ? -1 : 0;
            if (depth == 0) {
                patternBody = source.mid(open + 1, i - open - 1);
                break;
            }
        }
    }
    QCOMPARE(patternBody, body);
}

void TestDdMethodAnalysis::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint64>("value");
    QTest::newRow("hex") << "0x1F" << true << quint64(31);
    // Surrounding spaces are tolerated and the 0X prefix and mixed-case digits are accepted here,
    // unlike masks in the bit-field patterns.
    QTest::newRow("upper prefix") << " 0XfF " << true << quint64(255);
    // A leading zero means decimal, not octal: "010" gives 10.
    QTest::newRow("decimal") << "010" << true << quint64(10);
    QTest::newRow("64 bits") << "0xFFFFFFFFFFFFFFFF" << true << ~quint64(0);
    // Seventeen hex digits exceed 64 bits, so the row expects failure with value 0.
    QTest::newRow("too wide") << "0x1FFFFFFFFFFFFFFFF" << false << quint64(0);
    QTest::newRow("empty rest") << "0x" << false << quint64(0);
    QTest::newRow("letters") << "12ab" << false << quint64(0);
    QTest::newRow("sign") << "-1" << false << quint64(0);
}

void TestDdMethodAnalysis::numbers()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(quint64, value);
    // The flag starts opposite to the expected result, so the check passes only if parseDdNumber
    // writes it.
    bool converted = !ok;
    QCOMPARE(parseDdNumber(text, &converted), value);
    QCOMPARE(converted, ok);
}

// literal_string(105) and (106) map to indexes 5 and 6 under offset 100, giving the prompt and the
// list "Heavy;Medium;Light", which become the texts of options 1 to 3.
void TestDdMethodAnalysis::literalOffset()
{
    // Index 7 lies in another file and index 8 has another source, so neither can belong to the
    // method.
    const QList<DdLiteralString> strings{english(5, QStringLiteral("Choose the damping")),
                                         english(6, QStringLiteral("Heavy;Medium;Light")),
                                         english(7, QStringLiteral("Other;Things"), QStringLiteral("0103.fm6")),
                                         english(8, QStringLiteral("Wrong;Source"), QStringLiteral("0103.fm8"),
                                                 QStringLiteral("02/03"))};
    DdMethod method = methodWith(QStringLiteral("raw = _ivar_value(12); switch (raw) { case 1: case 2: case 3: }\n"
                                                "SELECT_FROM_LIST(literal_string(105), literal_string(106));"));
    const QList<DdBitField> fields = extractMethodBitFields(method, strings);
    QCOMPARE(findLiteralStringOffset(method, strings, fields), 100);
    QCOMPARE(literalTextForNumber(method, strings, 100, 105), QStringLiteral("Choose the damping"));
    // With no offset, no number resolves to text.
    QCOMPARE(literalTextForNumber(method, strings, NoLiteralOffset, 105), QString());
    QCOMPARE(describeAll(fields), QStringList{"12 raw 0x0 0 [1,2,3] {1=Heavy 2=Medium 3=Light}"});

    // Without a choice-list text no offset is found, whatever else matches.
    const QList<DdLiteralString> noList{english(5, QStringLiteral("Choose the damping")),
                                        english(6, QStringLiteral("Heavy"))};
    QCOMPARE(findLiteralStringOffset(method, noList, fields), NoLiteralOffset);
    // Quoted prompts still give texts without an offset; numbered ones give none.
    method.sourceText = QStringLiteral("raw = _ivar_value(12); switch (raw) {\n case 1: ACKNOWLEDGE(\"One\");\n"
                                       " case 2: ACKNOWLEDGE(literal_string(105)); }\n"
                                       "SELECT_FROM_LIST(\"p\", literal_string(106));");
    // Only the quoted prompt of case 1 becomes a text; case 2 refers to a numbered string and gets
    // nothing.
    QCOMPARE(describeAll(extractMethodBitFields(method, strings)), QStringList{"12 raw 0x0 0 [1,2] {1=One}"});
}

void TestDdMethodAnalysis::literalOffsetTies()
{
    // Two offsets score the same; the lower one is kept. Offsets outside -512..512 are not tried.
    const QList<DdLiteralString> strings{english(6, QStringLiteral("A;B")), english(26, QStringLiteral("C;D")),
                                         english(1000, QStringLiteral("E;F"))};
    const DdMethod method = methodWith(QStringLiteral("SELECT_FROM_LIST(literal_string(15), literal_string(16));"));
    // Offset 10 maps 15 and 16 to 5 and 6 ("A;B") and offset -10 maps them to 25 and 26 ("C;D");
    // the scores tie, so -10 is returned.
    QCOMPARE(findLiteralStringOffset(method, strings, {}), -10);
    const DdMethod far = methodWith(QStringLiteral("SELECT_FROM_LIST(literal_string(1500), literal_string(1501));"));
    // 1501 - 501 = 1000, so "E;F" is reached within the limit.
    QCOMPARE(findLiteralStringOffset(far, strings, {}), 501);
    const DdMethod tooFar = methodWith(QStringLiteral("SELECT_FROM_LIST(literal_string(1700), literal_string(1701));"));
    // Reaching index 1000 from 1701 needs offset 701, which is out of range.
    QCOMPARE(findLiteralStringOffset(tooFar, {english(1000, QStringLiteral("E;F"))}, {}), NoLiteralOffset);
}

void TestDdMethodAnalysis::optionTextsFromNumberedStrings()
{
    // The context words (method and menu names) pick the offset whose prompt mentions them.
    QList<DdLiteralString> strings{english(0, QStringLiteral("Unrelated prompt")), english(1, QStringLiteral("X;Y")),
                                   english(10, QStringLiteral("Select sensor mode")),
                                   english(11, QStringLiteral("Normal;Simulated")),
                                   english(12, QStringLiteral("Single"))};
    DdMethod method = methodWith(QStringLiteral("raw = _ivar_value(12); b = raw & 0x30; switch (b) { case 0x10: case 0x20: }\n"
                                                "SELECT_FROM_LIST(literal_string(50), literal_string(51));\n"
                                                "SELECT_FROM_LIST(literal_string(50), literal_string(52));"),
                                 QStringLiteral("sensor_setup"));
    method.menuNames = {QStringLiteral("mode_menu")};
    const QList<DdBitField> fields = extractMethodBitFields(method, strings);
    // Offset 40 maps 50 and 51 to "Select sensor mode" and "Normal;Simulated", whose prompt
    // contains "sensor" and "mode"; offset 49 would reach "X;Y" behind an unrelated prompt.
    QCOMPARE(findLiteralStringOffset(method, strings, fields), 40);
    // The one-entry list of string 12 is never kept.
    QCOMPARE(describeAll(fields), QStringList{"12 b 0x30 4 [1,2] {1=Normal 2=Simulated}"});
}

void TestDdMethodAnalysis::optionTextsFromQuotedStrings()
{
    // The first list cleans to Open and Closed with its empty trailing entry dropped; "Only" has
    // one entry; the third holds language runs, and the expected b texts come from the en run.
    const DdMethod method = methodWith(QStringLiteral(
        "raw = _ivar_value(12); switch (raw) { case 1: case 2: }\n"
        "SELECT_FROM_LIST(\"Pick\", \"\\\"Open\\\"; 'Closed';\");\n"
        "SELECT_FROM_LIST(\"Pick\", \"Only\");\n"
        "b = raw & 0x70; if (b == 0x10) {} if (b == 0x20) {} if (b == 0x30) {}\n"
        "SELECT_FROM_LIST(\"Pick\", \"|en|a;b;c|zh|甲;乙;丙\");"));
    // The expected rows pair the two-entry list with raw's two options and the three-entry English
    // run with b's options 0x10, 0x20, 0x30 shifted by 4.
    QCOMPARE(describeAll(extractMethodBitFields(method, {})),
             QStringList({"12 b 0x70 4 [1,2,3] {1=a 2=b 3=c}", "12 raw 0x0 0 [1,2] {1=Open 2=Closed}"}));
}

void TestDdMethodAnalysis::caseBranchPrompts()
{
    // Branch texts replace list texts; a prompt's last non-empty line is the option text.
    const DdMethod method = methodWith(QStringLiteral(
        "raw = _ivar_value(12);\nswitch (raw) {\n"
        "  case 1: ACKNOWLEDGE(\"Mode is:\\n  \\\"Heavy\\\";\"); break;\n"
        "  case 0x2:\n    x = 1;\n    SELECT_FROM_LIST(\"Second\\nline two\", \"p;q\");\n"
        "  case 3: other();\n"
        "  default: ACKNOWLEDGE(\"never\");\n}\n"
        "SELECT_FROM_LIST(\"Pick\", \"L1;L2;L3\");"));
    const QList<DdBitField> fields = extractMethodBitFields(method, {});
    // Case 1's last prompt line cleans to Heavy, case 0x2's to "line two", case 3 has no prompt
    // and keeps L3 from the list, and default adds nothing.
    QCOMPARE(describeAll(fields), QStringList{"12 raw 0x0 0 [1,2,3] {1=Heavy 2=line two 3=L3}"});
}

void TestDdMethodAnalysis::aotStringsOfTheMethod()
{
    // The aot companion of the method's base name holds the method's strings; others are ignored.
    const QList<DdLiteralString> strings{english(3, QStringLiteral("From fm8")),
                                         english(3, QStringLiteral("From aot"), QStringLiteral("0103.AOT")),
                                         english(3, QStringLiteral("Other aot"), QStringLiteral("0204.aot")),
                                         english(4, QStringLiteral("No source"), QStringLiteral("0103.aot"), QString()),
                                         DdLiteralString{"zh", "中文", "0103.aot", "01/03", 5}};
    const DdMethod method = methodWith(QStringLiteral("x"));
    // The .AOT file matches regardless of case and wins over the fm8 string with the same index.
    QCOMPARE(methodEnglishString(method, strings, 3), QStringLiteral("From aot"));
    // A string with an empty source is still found in the method's aot file.
    QCOMPARE(methodEnglishString(method, strings, 4), QStringLiteral("No source"));
    // The only index-5 string is not English, so the result is empty.
    QCOMPARE(methodEnglishString(method, strings, 5), QString());
    DdMethod elsewhere = method;
    elsewhere.fileName = QStringLiteral("0204.fm8");
    QCOMPARE(methodEnglishString(elsewhere, strings, 3), QStringLiteral("Other aot"));
    DdMethod unnamed = method;
    unnamed.fileName = QStringLiteral("dev.fm6");
    // No dev.aot strings exist, and the fm8 string belongs to 0103.fm8, so nothing is found.
    QCOMPARE(methodEnglishString(unnamed, strings, 3), QString());
}

void TestDdMethodAnalysis::cleanText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clean");
    // The rows expect the last non-empty line, trimmed of spaces and of leading or trailing
    // quotes, parentheses and semicolons.
    QTest::newRow("quoted word and semicolon") << "Prompt line\n  \"Heavy\";" << "Heavy";
    QTest::newRow("escaped line feed") << "first\\nsecond" << "second";
    // The "\"\";" line is expected to count as empty, so the line before it is used and its
    // closing parenthesis is stripped.
    QTest::newRow("empty last lines") << "keep (this)\r\n\"\";\r\n" << "keep (this";
    QTest::newRow("leading marks only") << "('value" << "value";
    // When stripping would leave nothing, the trimmed text is kept with its quotes.
    QTest::newRow("nothing left") << " \"\" " << "\"\"";
    // A backslash not followed by n is kept as an ordinary character.
    QTest::newRow("backslash without a line end") << " C:\\dir\\ " << "C:\\dir\\";
    QTest::newRow("escaped line feed at the end") << "value\\n" << "value";
    QTest::newRow("carriage return alone") << "first\rsecond" << "second";
}

void TestDdMethodAnalysis::cleanText()
{
    QFETCH(QString, text);
    QFETCH(QString, clean);
    QCOMPARE(cleanOptionText(text), clean);
}

void TestDdMethodAnalysis::unescape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    // An en run is preferred; without one, the first run is taken.
    QTest::newRow("english run") << "|zh|中文|en|English" << "English";
    QTest::newRow("first run") << "|de|Deutsch|zh|中文" << "Deutsch";
    // Without run markers, only the escapes are decoded, here \" to a plain quote.
    QTest::newRow("no markers") << "as it \\\"stands\\\"" << "as it \"stands\"";
    QTest::newRow("escapes") << "a\\nb\\rc\\td\\\\e" << "a\nb\rc\td\\e";
}

void TestDdMethodAnalysis::unescape()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QCOMPARE(unescapeDdString(text), plain);
}

// Runs the tests without creating an application object; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_APPLESS_MAIN(TestDdMethodAnalysis)
#include "tst_ddmethodanalysis.moc"
