/*
 * Data-driven QtTest cases pin down the observable behaviour of the method expression helpers.
 * They cover arithmetic and bitwise evaluation over a table of locals, compound assignment,
 * shape-only validation, nesting and length bounds, number and string literals, dictionary string
 * lookup, run-time text resolution, and parsing and evaluating if conditions. Each _data slot
 * fills a table of named rows, and QtTest feeds those rows one at a time to the slot of the same
 * name without the suffix. Most checks first set the out-flag to the opposite of the expected
 * result, so a function that never writes the flag fails the comparison.
 */
#include "ddmethod/ddmethodexpressions.h"
#include "ddmethod/ddmethodinterpreter.h"
#include "ddmethod/ddmethodlimits.h"

#include <QtTest>

#include <cmath>
#include <limits>

using Step = DdMethodInterpreter::Step;

namespace {

// Builds the locals most evaluation rows read. x is 19, a name in non-ASCII letters holds 5 to
// show identifiers are not limited to ASCII, and _big is 1e300 so that multiplying it by 1e10
// gives about 1e310, past the largest double, which exercises overflow rejection.
QHash<QString, double> sampleLocals()
{
    return {{QStringLiteral("x"), 19}, {QStringLiteral("温度"), 5}, {QStringLiteral("_big"), 1e300}};
}


} // namespace

// Each test slot is paired with a _data slot that QtTest calls first to build its row table; the
// pairs are independent and may run in any order QtTest chooses.
class TestDdMethodExpressions : public QObject
{
    Q_OBJECT

private slots:
    void evaluate_data();
    void evaluate();
    void compoundOperators_data();
    void compoundOperators();
    void validate_data();
    void validate();
    void nestingIsBounded_data();
    void nestingIsBounded();
    void longTextsStayLinear();
    void numberLiterals_data();
    void numberLiterals();
    void stringLiterals_data();
    void stringLiterals();
    void dictionaryStrings_data();
    void dictionaryStrings();
    void runTimeTexts_data();
    void runTimeTexts();
    void deeplyParenthesisedText();
    void ifConditions_data();
    void ifConditions();
    void conditions_data();
    void conditions();
};

void TestDdMethodExpressions::evaluate_data()
{
    // Each row gives the expression text, whether evaluation should succeed, and the expected
    // result, which must be 0 whenever evaluation fails.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");

    QTest::newRow("precedence") << "1 + 2 * 3" << true << 7.0;
    QTest::newRow("parentheses") << "(1 + 2) * 3" << true << 9.0;
    QTest::newRow("minus minus") << "2 - - 3" << true << 5.0;
    QTest::newRow("plus signs") << "+ + 4" << true << 4.0;
    QTest::newRow("complement") << "~0" << true << -1.0;
    QTest::newRow("or hex") << "0x10 | 1" << true << 17.0;
    QTest::newRow("and") << "6 & 3" << true << 2.0;
    QTest::newRow("xor") << "5 ^ 1" << true << 4.0;
    QTest::newRow("shift left") << "1 << 4" << true << 16.0;
    // -1 is taken as the 64-bit pattern of all ones and shifted as unsigned, so a zero enters at
    // the top and the result is 2^63 - 1.
    QTest::newRow("shift right unsigned") << "-1 >> 1" << true << 9223372036854775807.0;
    // Shift counts outside 0 to 63 are rejected rather than wrapped or left undefined.
    QTest::newRow("shift by 64") << "1 << 64" << false << 0.0;
    QTest::newRow("shift by negative") << "1 >> -1" << false << 0.0;
    QTest::newRow("remainder") << "7 % 3" << true << 1.0;
    // The remainder truncates toward zero and keeps the dividend's sign: -7 = -2 * 3 + -1.
    QTest::newRow("remainder sign") << "-7 % 3" << true << -1.0;
    QTest::newRow("remainder by zero") << "7 % 0" << false << 0.0;
    // The quotient of -2^63 by -1 does not fit in a signed 64-bit integer, so the remainder is
    // refused.
    QTest::newRow("remainder min by -1") << "-9223372036854775808 % -1" << false << 0.0;
    // Integer operators require whole operands within 64-bit range; 1.5 and 2^63 (above the signed
    // maximum) both fail.
    QTest::newRow("remainder of fraction") << "1.5 % 1" << false << 0.0;
    QTest::newRow("and of fraction") << "1.5 & 1" << false << 0.0;
    QTest::newRow("and beyond 2^63") << "9223372036854775808 & 1" << false << 0.0;
    QTest::newRow("division") << "7 / 2" << true << 3.5;
    QTest::newRow("division by zero") << "1 / 0" << false << 0.0;
    // Logical, comparison and not operators are outside this evaluator's grammar and make the
    // whole text fail.
    QTest::newRow("logical and") << "x && 1" << false << 0.0;
    QTest::newRow("logical or") << "x || 1" << false << 0.0;
    QTest::newRow("comparison") << "x < 3" << false << 0.0;
    QTest::newRow("not") << "!x" << false << 0.0;
    QTest::newRow("unassigned local") << "y + 1" << false << 0.0;
    QTest::newRow("local") << "x * 2 - 1" << true << 37.0;
    QTest::newRow("unicode local") << "温度 * 2" << true << 10.0;
    QTest::newRow("negated local") << "-x" << true << -19.0;
    // The complement of a local follows ~n = -n - 1, so ~19 gives -20.
    QTest::newRow("complemented local") << "~x" << true << -20.0;
    QTest::newRow("decimal forms") << ".5 + 5." << true << 5.5;
    QTest::newRow("exponent") << "1e3" << true << 1000.0;
    QTest::newRow("negative exponent") << "2.5E-2" << true << 0.025;
    QTest::newRow("upper hex") << "0X1f" << true << 31.0;
    QTest::newRow("hex without digits") << "0x" << false << 0.0;
    // Hex literals are read as unsigned 64-bit values, so all sixteen F digits give 2^64 - 1; a
    // seventeenth digit overflows.
    QTest::newRow("hex 64 bits") << "0xFFFFFFFFFFFFFFFF" << true << 18446744073709551615.0;
    QTest::newRow("hex beyond 64 bits") << "0x10000000000000000" << false << 0.0;
    // A trailing suffix such as u is not accepted as part of a number.
    QTest::newRow("number suffix") << "10u" << false << 0.0;
    QTest::newRow("overflowing product") << "_big * 1e10" << false << 0.0;
    QTest::newRow("overflowing literal") << "1e999" << false << 0.0;
    QTest::newRow("function call") << "f(1)" << false << 0.0;
    QTest::newRow("string") << "\"1\"" << false << 0.0;
    QTest::newRow("two numbers") << "1 2" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("open parenthesis") << "(1 + 2" << false << 0.0;
    QTest::newRow("blanks around") << "  ( ( 1 ) )  " << true << 1.0;
}

void TestDdMethodExpressions::evaluate()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // Starting the flag at the opposite of the expected value proves evaluateExpression wrote it.
    bool evaluated = !ok;
    const double result = evaluateExpression(text, sampleLocals(), &evaluated);
    QCOMPARE(evaluated, ok);
    QCOMPARE(result, value);
}

void TestDdMethodExpressions::compoundOperators_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");

    QTest::newRow("add") << "+=" << 1.5 << 2.0 << true << 3.5;
    // -1e308 - 1e308 is -2e308, beyond the double range, so the operation is refused instead of
    // yielding infinity.
    QTest::newRow("subtract to infinity") << "-=" << -1e308 << 1e308 << false << 0.0;
    QTest::newRow("and") << "&=" << 6.0 << 3.0 << true << 2.0;
    QTest::newRow("and of fraction") << "&=" << 1.5 << 1.0 << false << 0.0;
    QTest::newRow("or") << "|=" << 16.0 << 1.0 << true << 17.0;
    QTest::newRow("xor") << "^=" << 5.0 << 1.0 << true << 4.0;
    QTest::newRow("shift left") << "<<=" << 1.0 << 4.0 << true << 16.0;
    QTest::newRow("shift by 64") << "<<=" << 1.0 << 64.0 << false << 0.0;
    QTest::newRow("shift right unsigned") << ">>=" << -1.0 << 1.0 << true << 9223372036854775807.0;
    // Only the bitwise, shift, add and subtract forms appear among the accepted rows; *= is
    // expected to be refused.
    QTest::newRow("not a compound operator") << "*=" << 2.0 << 2.0 << false << 0.0;
}

void TestDdMethodExpressions::compoundOperators()
{
    // local op= value must give what evaluating "local op (value)" gives.
    QFETCH(QString, op);
    QFETCH(double, left);
    QFETCH(double, right);
    QFETCH(bool, ok);
    QFETCH(double, value);
    bool applied = !ok;
    QCOMPARE(applyCompoundOperator(op, left, right, &applied), value);
    QCOMPARE(applied, ok);
    // The *= row is skipped here because chopping its "=" leaves "*", which evaluateExpression
    // accepts (2 * 2 = 4) while applyCompoundOperator refuses it.
    if (op != QLatin1String("*=")) {
        bool evaluated = !ok;
        // chopped(1) drops the trailing "=", so "<<=" becomes "l << (r)"; the parentheses keep the
        // right operand a single value as in a compound assignment.
        const QString text = QStringLiteral("l %1 (r)").arg(op.chopped(1));
        QCOMPARE(evaluateExpression(text, {{QStringLiteral("l"), left}, {QStringLiteral("r"), right}}, &evaluated), value);
        QCOMPARE(evaluated, ok);
    }
}

void TestDdMethodExpressions::validate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    // Without values only the shape and constant results can be judged.
    QTest::newRow("division by zero") << "1 / 0" << true;
    // An unknown local is acceptable here because its value is only missing until run time.
    QTest::newRow("unknown local") << "y + 1" << true;
    QTest::newRow("fractional remainder") << "1.5 % 1" << true;
    QTest::newRow("shift by 64") << "1 << 64" << true;
    // Both operands are constants, so the overflow to about 1e309 is visible without any locals.
    QTest::newRow("constant overflow") << "1e308 * 10" << false;
    QTest::newRow("logical and") << "a && b" << false;
    // Function calls are not part of the expression grammar even when the name looks like a
    // built-in.
    QTest::newRow("function call") << "_fvar_value(16)" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDdMethodExpressions::validate()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(validateExpression(text), valid);
}

void TestDdMethodExpressions::nestingIsBounded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");

    // Rows straddle the depth limit so both the last accepted depth and the first refused depth
    // are checked.
    const int limit = DdMethodLimits::MaxExpressionDepth;
    QTest::newRow("parentheses at the limit") << QStringLiteral("(").repeated(limit) + "1" + QStringLiteral(")").repeated(limit) << true;
    QTest::newRow("parentheses over the limit") << QStringLiteral("(").repeated(limit + 1) + "1" + QStringLiteral(")").repeated(limit + 1) << false;
    QTest::newRow("minus signs at the limit") << QStringLiteral("-").repeated(limit) + "1" << true;
    QTest::newRow("complements over the limit") << QStringLiteral("~").repeated(limit + 1) + "1" << false;
    // Each "-(" adds two levels, so limit / 2 + 1 copies reach at least limit + 1 levels whether
    // the limit is even or odd.
    QTest::newRow("mixed over the limit") << QStringLiteral("-(").repeated(limit / 2 + 1) + "1" + QStringLiteral(")").repeated(limit / 2 + 1) << false;
    // Deep enough to overflow the stack if each level recursed unchecked.
    QTest::newRow("100000 parentheses") << QStringLiteral("(").repeated(100000) + "1" + QStringLiteral(")").repeated(100000) << false;
    // The blank after each sign keeps them from reading as a single token; 100000 of them must
    // still be refused by the depth bound.
    QTest::newRow("100000 minus signs") << QStringLiteral("- ").repeated(100000) + "1" << false;
}

void TestDdMethodExpressions::nestingIsBounded()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    bool evaluated = !ok;
    // The return value is ignored because only the flag matters for nesting rows;
    // validateExpression must then agree on the same text.
    evaluateExpression(text, {}, &evaluated);
    QCOMPARE(evaluated, ok);
    QCOMPARE(validateExpression(text), ok);
}

void TestDdMethodExpressions::longTextsStayLinear()
{
    // 200 KB: a parser that copied the rest of the text per token would move gigabytes here.
    const QString sum = QStringLiteral("1") + QStringLiteral(" + 1").repeated(50000);
    // One digit plus 50000 copies of four characters gives 200001 characters, which the check
    // confirms is over 200000.
    QVERIFY(sum.size() > 200000);
    bool ok = false;
    QCOMPARE(evaluateExpression(sum, {}, &ok), 50001.0);
    QVERIFY(ok);
    QVERIFY(validateExpression(sum));

    // With C precedence each repeat ORs x with (0x1 & 0x3) ^ 0 = 1, and 19 already has its lowest
    // bit set, so the result stays 19; purely left-to-right grouping would give 3 instead.
    const QString bits = QStringLiteral("x") + QStringLiteral(" | 0x1 & 0x3 ^ 0").repeated(15000);
    QCOMPARE(evaluateExpression(bits, sampleLocals(), &ok), 19.0);
    QVERIFY(ok);

    // A 200002-character fraction must parse without the length itself causing failure.
    const QString digits = QStringLiteral("0.") + QString(200000, QLatin1Char('5'));
    evaluateExpression(digits, {}, &ok);
    QVERIFY(ok);
}

void TestDdMethodExpressions::numberLiterals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");

    QTest::newRow("integer") << "5" << true << 5.0;
    // Leading and trailing blanks and a sign in front of a hex literal are accepted: -0x10 gives
    // -16.
    QTest::newRow("signed hex with blanks") << "  -0x10 " << true << -16.0;
    QTest::newRow("plus upper hex") << "+0X1f" << true << 31.0;
    QTest::newRow("fraction") << "-2.5" << true << -2.5;
    QTest::newRow("largest hex") << "0xFFFFFFFFFFFFFFFF" << true << 18446744073709551615.0;
    QTest::newRow("hex beyond 64 bits") << "0x1FFFFFFFFFFFFFFFF" << false << 0.0;
    QTest::newRow("hex without digits") << "0x" << false << 0.0;
    QTest::newRow("hex with junk") << "0x1g" << false << 0.0;
    // inf and nan are refused even though general floating-point parsers often accept them.
    QTest::newRow("infinity") << "inf" << false << 0.0;
    QTest::newRow("not a number") << "nan" << false << 0.0;
    QTest::newRow("overflow") << "1e999" << false << 0.0;
    QTest::newRow("word") << "abc" << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
}

void TestDdMethodExpressions::numberLiterals()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // result starts at 0 and failing rows expect 0, so a failed parse must leave or set the output
    // to 0.
    double result = 0;
    QCOMPARE(parseNumberLiteral(text, &result), ok);
    QCOMPARE(result, value);
}

void TestDdMethodExpressions::stringLiterals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");

    // A leading language tag between bars is dropped and \n becomes a line feed.
    QTest::newRow("tag and line feed") << R"("|en|normal\n")" << "normal\n";
    QTest::newRow("line feed replaced first") << R"("a\\n")" << "a\\\n";
    QTest::newRow("quote and tab") << R"(  "x\"y\t"  )" << "x\"y\t";
    QTest::newRow("backslash") << R"("a\\b")" << "a\\b";
    QTest::newRow("regional tag") << R"("|zh-CN|中文")" << "中文";
    // Tags are stripped only at the very start of the literal; bars later in the text are kept.
    QTest::newRow("tag not leading") << R"("mode: |en|normal|zh|正常")" << "mode: |en|normal|zh|正常";
    // A tag must begin with a letter, so |1a| stays as written.
    QTest::newRow("tag must start with a letter") << R"("|1a|x")" << "|1a|x";
    QTest::newRow("empty literal") << R"("")" << "";
    // A lone quote, unquoted text and an unclosed quote all decode to an empty string.
    QTest::newRow("single quote character") << R"(")" << "";
    QTest::newRow("not quoted") << "plain" << "";
    QTest::newRow("open quote") << R"("open)" << "";
}

void TestDdMethodExpressions::stringLiterals()
{
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QCOMPARE(decodeStringLiteral(text), decoded);
}

void TestDdMethodExpressions::dictionaryStrings_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("resolved");

    // The argument's index comes from the _get_dictionary_string call that names it, and the
    // result is a fallback text carrying that index.
    QTest::newRow("named by a call") << "msg" << "x = 1; _get_dictionary_string(12, msg, 40); ACKNOWLEDGE(msg);"
                                     << "字典串 #12";
    // Only the first call that names msg counts, and blanks around call arguments are ignored.
    QTest::newRow("first naming call wins")
        << "msg" << "_get_dictionary_string(5, other, 1); _get_dictionary_string( 8 ,  msg  , 2); _get_dictionary_string(9, msg, 3)"
        << "字典串 #8";
    // Names must match whole, so msg does not match msgx.
    QTest::newRow("prefix of another name") << "msg" << "_get_dictionary_string(5, msgx, 1)" << "msg";
    // The dot in a.b is matched literally, not as a wildcard, so axb is not a match.
    QTest::newRow("argument is literal text") << "a.b" << "_get_dictionary_string(6, axb, 1)" << "a.b";
    QTest::newRow("argument with a dot") << "a.b" << "_get_dictionary_string(6, a.b, 1)" << "字典串 #6";
    QTest::newRow("argument with a comma") << "a, b" << "_get_dictionary_string(3, a, c, 1); _get_dictionary_string(4, a, b , 2)"
                                           << "字典串 #4";
    // A numeric argument is its own index and needs no naming call.
    QTest::newRow("number") << "123" << "" << "字典串 #123";
    // A numeric argument takes precedence over a call that uses it as a name.
    QTest::newRow("number before call") << "7" << "_get_dictionary_string(9, 7, 1)" << "字典串 #7";
    // Blanks inside literal_string(...) are removed but the spelling and case are kept.
    QTest::newRow("literal string") << "literal_string( 7 )" << "" << "literal_string(7)";
    QTest::newRow("literal string in upper case") << "LITERAL_STRING(7)" << "" << "LITERAL_STRING(7)";
    // An empty argument resolves to a fixed text rather than to an empty one.
    QTest::newRow("empty") << "" << "" << "确认";
    QTest::newRow("quoted text") << "\"Hello\"" << "" << "\"Hello\"";
}

void TestDdMethodExpressions::dictionaryStrings()
{
    QFETCH(QString, argument);
    QFETCH(QString, source);
    QFETCH(QString, resolved);
    QCOMPARE(resolveDictionaryString(argument, source), resolved);
}

void TestDdMethodExpressions::runTimeTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withDictionary");
    QTest::addColumn<QString>("resolved");

    // Both enclosing parenthesis pairs are peeled, then the quoted literal is decoded.
    QTest::newRow("quoted in two pairs") << R"((("Hello")))" << false << "Hello";
    // The outer parentheses do not enclose the whole text, because the first closes after "a", so
    // nothing is peeled.
    QTest::newRow("two parenthesised texts") << R"(("a") ("b"))" << false << R"(("a") ("b"))";
    QTest::newRow("pair closes early") << "(a) + (b)" << false << "(a) + (b)";
    // A parenthesis inside quotes does not count toward pairing, so the outer pair still encloses
    // the whole literal.
    QTest::newRow("parenthesis inside quotes") << R"t((")"))t" << false << ")";
    QTest::newRow("escaped quote") << R"t(("a\")"))t" << false << "a\")";
    // An empty literal is returned with its quotes rather than decoded to nothing.
    QTest::newRow("empty literal stays") << R"("")" << false << R"("")";
    // Peeling a pair that holds only blanks leaves an empty text.
    QTest::newRow("empty parentheses") << "( )" << false << "";
    QTest::newRow("options as written") << "Heavy;Medium;Light" << false << "Heavy;Medium;Light";
    // The outer pair is peeled, index 7 is looked up, and the dictionary's padded answer is
    // trimmed.
    QTest::newRow("dictionary text trimmed") << "( literal_string(7) )" << true << "七";
    // An empty dictionary answer keeps the text as written.
    QTest::newRow("dictionary gives nothing") << "literal_string(8)" << true << "literal_string(8)";
    QTest::newRow("no dictionary") << "literal_string(7)" << false << "literal_string(7)";
    // An index too large for an int leaves the text unresolved.
    QTest::newRow("number too large") << "literal_string(99999999999)" << true << "literal_string(99999999999)";
}

void TestDdMethodExpressions::runTimeTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, withDictionary);
    QFETCH(QString, resolved);
    QList<int> asked;
    // The lambda records every index it is asked for and answers only index 7.
    const std::function<QString(int)> dictionary = [&asked](int index) {
        asked.append(index);
        return index == 7 ? QStringLiteral("  七  ") : QString();
    };
    QCOMPARE(resolveMethodText(text, withDictionary ? dictionary : std::function<QString(int)>()), resolved);
    // The dictionary is consulted at most once per text, however many pairs are peeled.
    QVERIFY(asked.size() <= 1);
}

void TestDdMethodExpressions::deeplyParenthesisedText()
{
    // Peeling one pair per pass over the text would take hours at this depth.
    const int depth = 200000;
    const QString text = QStringLiteral("( ").repeated(depth) + QStringLiteral("\"deep\"") + QStringLiteral(" )").repeated(depth);
    QCOMPARE(resolveMethodText(text, {}), QStringLiteral("deep"));

    // The text is 200000 opening parentheses, ")x(", then 200000 closing ones. Peeling stops after
    // 199999 pairs, because in "()x()" the first pair closes before the end.
    const QString early = QStringLiteral("(").repeated(depth) + QStringLiteral(")x(") + QStringLiteral(")").repeated(depth);
    QCOMPARE(resolveMethodText(early, {}), QStringLiteral("()x()"));
}

void TestDdMethodExpressions::ifConditions_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("recognised");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("op");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("hasMask");
    QTest::addColumn<quint64>("mask");

    // The expected kind values are copied into ints so they can sit in the int column of the
    // table.
    const int zero = DdMethodInterpreter::JumpIfResponseCodeZero;
    const int nonZero = DdMethodInterpreter::JumpIfResponseCodeNonZero;
    const int jump = DdMethodInterpreter::JumpIfFalse;
    const int bad = DdMethodInterpreter::Unsupported;
    // status[0] with blanks inside is recognised, and the jump kind is chosen by whether it is
    // negated.
    QTest::newRow("status") << "if ( status [ 0 ] )" << true << zero << "" << "" << 0.0 << false << quint64(0);
    QTest::newRow("no status") << "if (!status[0])" << true << nonZero << "" << "" << 0.0 << false << quint64(0);
    QTest::newRow("comparison") << "if (x >= -2.5)" << true << jump << "x" << ">=" << -2.5 << false << quint64(0);
    QTest::newRow("hex constant") << "if (x != 0x1F)" << true << jump << "x" << "!=" << 31.0 << false << quint64(0);
    // A masked comparison records the local, the operator, the constant and the mask separately.
    QTest::newRow("masked") << "if ((mode & 0x30) == 0x10)" << true << jump << "mode" << "==" << 16.0 << true
                            << quint64(0x30);
    QTest::newRow("largest decimal mask") << "if ((m & 18446744073709551615) > 0)" << true << jump << "m" << ">" << 0.0
                                          << true << quint64(18446744073709551615ULL);
    // 2^53 + 1 cannot be held exactly in a double, so the mask must be read as an exact integer to
    // keep its lowest bit.
    QTest::newRow("decimal mask 2^53 + 1 exact") << "if ((m & 9007199254740993) == 1)" << true << jump << "m" << "=="
                                                 << 1.0 << true << quint64(9007199254740993ULL);
    // A mask or constant beyond 64 bits is still recognised but yields an Unsupported step.
    QTest::newRow("decimal mask beyond 64 bits") << "if ((m & 18446744073709551616) == 1)" << true << bad << "m" << "=="
                                                 << 1.0 << true << quint64(0);
    QTest::newRow("constant beyond 64 bits") << "if (x == 0x1FFFFFFFFFFFFFFFF)" << true << bad << "x" << "==" << 0.0
                                             << false << quint64(0);
    // Unrecognised statements leave the step with kind 0 and empty fields.
    QTest::newRow("negative mask") << "if ((x & -1) == 1)" << false << 0 << "" << "" << 0.0 << false << quint64(0);
    QTest::newRow("two locals") << "if (x < y)" << false << 0 << "" << "" << 0.0 << false << quint64(0);
    QTest::newRow("not an if") << "x = 1" << false << 0 << "" << "" << 0.0 << false << quint64(0);
}

void TestDdMethodExpressions::ifConditions()
{
    QFETCH(QString, statement);
    QFETCH(bool, recognised);
    QFETCH(int, kind);
    QFETCH(QString, target);
    QFETCH(QString, op);
    QFETCH(double, value);
    QFETCH(bool, hasMask);
    QFETCH(quint64, mask);
    Step step;
    QCOMPARE(parseIfCondition(statement, step), recognised);
    QCOMPARE(step.kind, kind);
    QCOMPARE(step.targetName, target);
    QCOMPARE(step.operatorText, op);
    QCOMPARE(step.value, value);
    QCOMPARE(step.hasMask, hasMask);
    QCOMPARE(step.mask, mask);
    // An Unsupported step carries a message built from the whole statement text.
    if (kind == DdMethodInterpreter::Unsupported)
        QCOMPARE(step.text, QStringLiteral("无效的本地变量比较：%1").arg(statement));
}

void TestDdMethodExpressions::conditions_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<double>("local");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("holds");
    QTest::addColumn<QString>("error");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QString noBits = QStringLiteral("METHOD 本地变量 mode 的值无法按位比较");
    // 19 & 0x0F is 3, so the condition holds.
    QTest::newRow("masked") << "if ((mode & 0x0F) == 3)" << 19.0 << true << true << "";
    // A negative value is masked as its two's-complement bits: -13 ends in binary 0011, giving 3.
    QTest::newRow("masked negative") << "if ((mode & 0x0F) == 3)" << -13.0 << true << true << "";
    // The fraction is truncated, so 3.9 is masked as 3.
    QTest::newRow("masked fraction truncated") << "if ((mode & 0x0F) == 3)" << 3.9 << true << true << "";
    // Values from 2^63 up to just below 2^64 are masked as unsigned; 1.8e19 is a multiple of 16,
    // so its low four bits are 0.
    QTest::newRow("masked above 2^63") << "if ((mode & 0x0F) == 0)" << 1.8e19 << true << true << "";
    QTest::newRow("masked lowest") << "if ((mode & 1) == 0)" << -9223372036854775808.0 << true << true << "";
    // 2^64, values below -2^63, NaN and infinity have no 64-bit pattern, so evaluation fails with
    // the bitwise error text.
    QTest::newRow("masked at 2^64") << "if ((mode & 0x0F) == 0)" << 18446744073709551616.0 << false << false << noBits;
    QTest::newRow("masked below -2^63") << "if ((mode & 0x0F) == 0)" << -1e19 << false << false << noBits;
    QTest::newRow("masked not a number") << "if ((mode & 0x0F) != 0)" << nan << false << false << noBits;
    QTest::newRow("masked infinity") << "if ((mode & 0x0F) != 0)" << qInf() << false << false << noBits;
    // With NaN, != holds and == does not, and the evaluation itself still counts as successful.
    QTest::newRow("not equal with nan") << "if (mode != 1)" << nan << true << true << "";
    QTest::newRow("equal with nan") << "if (mode == 1)" << nan << true << false << "";
    QTest::newRow("less or equal") << "if (mode <= 2)" << 2.0 << true << true << "";
    QTest::newRow("greater") << "if (mode > 2)" << 2.0 << true << false << "";
}

void TestDdMethodExpressions::conditions()
{
    QFETCH(QString, statement);
    QFETCH(double, local);
    QFETCH(bool, ok);
    QFETCH(bool, holds);
    QFETCH(QString, error);
    Step step;
    QVERIFY(parseIfCondition(statement, step));
    QCOMPARE(step.kind, int(DdMethodInterpreter::JumpIfFalse));
    bool evaluated = !ok;
    // The message starts non-empty so the comparison proves evaluateCondition overwrote it.
    QString message = QStringLiteral("stale");
    QCOMPARE(evaluateCondition(step, {{QStringLiteral("mode"), local}}, &evaluated, &message), holds);
    QCOMPARE(evaluated, ok);
    QCOMPARE(message, error);

    // An unassigned local is the caller's own message.
    QVERIFY(!evaluateCondition(step, {}, &evaluated, &message));
    QVERIFY(!evaluated);
    QVERIFY(message.isEmpty());

    // A constant condition returns its stored value without reading any local; here it is called
    // with no message pointer.
    Step constant;
    constant.constantCondition = true;
    constant.constantValue = true;
    QVERIFY(evaluateCondition(constant, {}, &evaluated));
    QVERIFY(evaluated);
}

// Runs the tests under a core application, so no GUI is needed.
QTEST_GUILESS_MAIN(TestDdMethodExpressions)
#include "tst_ddmethodexpressions.moc"
