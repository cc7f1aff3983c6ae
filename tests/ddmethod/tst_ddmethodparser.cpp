/*
 * Tests the DD METHOD parser and the interpreter's refusal check with Qt Test data-driven slots.
 * The helper describe turns each parsed Step into one short line, so expected results can be
 * written as strings, and describeAll does this for a whole parse result. The tests move from the
 * low-level splitters (statements, arguments, outer braces) to single statements and to
 * control-flow layouts with their jump targets. They then cover unsupportedStatement's refusal
 * messages and the nesting, size and hostile-input limits. Each *_data slot adds rows that QtTest
 * feeds, one at a time, into the slot of the same name, which reads them with QFETCH.
 */
#include "ddmethod/ddmethodinterpreter.h"
#include "ddmethod/ddmethodlimits.h"
#include "ddmethod/ddmethodparser.h"
#include "tests/support/ddfiles/ddtestmethodwriter.h"

#include <QtTest>

using Interpreter = DdMethodInterpreter;
using Step = DdMethodInterpreter::Step;

namespace {

// The array is indexed directly by step.kind, so its order must follow the interpreter's kind
// enumeration. A kind past the end would read out of bounds.
const char *const kKindNames[] = {"Nop",       "AssignDdVariable", "ReadDdVariable", "AssignLocal", "CompoundAssignLocal",
                                  "SelectFromList", "InputDdVariable", "SendCommand", "Delay", "Acknowledge",
                                  "JumpIfResponseCodeZero", "JumpIfResponseCodeNonZero", "JumpIfFalse",
                                  "LoopCondition", "SwitchDispatch", "Jump", "ProcessAbort", "Unsupported"};

// A step as one line: its kind and every field that differs from a fresh step.
QString describe(const Step &step)
{
    QStringList parts{QString::fromLatin1(kKindNames[step.kind])};
    // A default-constructed step is the baseline, so only fields the parser actually set show up
    // in the output. That keeps the expected strings short.
    const Step fresh;
    if (step.commandNumber != fresh.commandNumber)
        parts << QStringLiteral("cmd=%1").arg(step.commandNumber);
    if (step.intArgument != fresh.intArgument)
        parts << QStringLiteral("int=%1").arg(step.intArgument);
    // The payload is printed only for transaction steps, as uppercase hex with no separators. For
    // example, send_command_trans(128, 0x1F) gives payload=1F.
    if (step.isTransaction)
        parts << QStringLiteral("payload=%1").arg(QString::fromLatin1(step.transactionPayload.toHex().toUpper()));
    if (step.ddVariableId != fresh.ddVariableId)
        parts << QStringLiteral("id=%1").arg(step.ddVariableId);
    if (step.value != fresh.value)
        parts << QStringLiteral("value=%1").arg(step.value);
    if (step.jumpTarget != fresh.jumpTarget)
        parts << QStringLiteral("to=%1").arg(step.jumpTarget);
    // The mask is printed in lowercase hex without padding, so a source mask of 0x0F appears as
    // mask=0xf.
    if (step.hasMask)
        parts << QStringLiteral("mask=0x%1").arg(step.mask, 0, 16);
    // The printout is keyed on the constantCondition flag, not on the value, so while (0) still
    // prints constant=0.
    if (step.constantCondition)
        parts << QStringLiteral("constant=%1").arg(step.constantValue);
    if (!step.targetName.isEmpty())
        parts << QStringLiteral("target=%1").arg(step.targetName);
    if (!step.operatorText.isEmpty())
        parts << QStringLiteral("op=%1").arg(step.operatorText);
    if (!step.expression.isEmpty())
        parts << QStringLiteral("expr=%1").arg(step.expression);
    if (!step.optionsText.isEmpty())
        parts << QStringLiteral("options=%1").arg(step.optionsText);
    if (!step.text.isEmpty())
        parts << QStringLiteral("text=%1").arg(step.text);
    // Each case value is paired with the target at the same index. A missing target prints as -1,
    // and targets beyond the last value are not shown.
    if (!step.caseValues.isEmpty() || !step.caseTargets.isEmpty()) {
        QStringList cases;
        for (qsizetype i = 0; i < step.caseValues.size(); ++i)
            cases << QStringLiteral("%1->%2").arg(step.caseValues.at(i)).arg(step.caseTargets.value(i, -1));
        parts << QStringLiteral("cases=%1").arg(cases.join(QLatin1Char(',')));
    }
    if (step.defaultTarget != fresh.defaultTarget)
        parts << QStringLiteral("default=%1").arg(step.defaultTarget);
    return parts.join(QLatin1Char(' '));
}

QStringList describeAll(const QList<Step> &steps)
{
    QStringList out;
    for (const Step &step : steps)
        out << describe(step);
    return out;
}


// realisticSource of the test DD files: status and value variables, read and write commands.
QString realistic()
{
    // These arguments reappear in the expected steps of realisticSourceIsRefused: read id 65536
    // (0x10000), assigned id 65537 (0x10001), commands 128 and 129, and literal_string(300).
    return QString::fromUtf8(DdTestMethods::realisticSource(1, 0x10000, 0x10001, 128, 129, 300));
}

} // namespace

// Each data slot pairs with the test slot of the same name. The remaining slots build their inputs
// inline.
class TestDdMethodParser : public QObject
{
    Q_OBJECT

private slots:
    void statements_data();
    void statements();
    void arguments_data();
    void arguments();
    void outerBraces_data();
    void outerBraces();
    void singleStatements_data();
    void singleStatements();
    void sourcePreparation();
    void layouts_data();
    void layouts();
    void refusals_data();
    void refusals();
    void nestingLimit_data();
    void nestingLimit();
    void sourceSizeLimit();
    void hostileSizesParseQuickly_data();
    void hostileSizesParseQuickly();
    void manyAcknowledgements();
    void realisticSourceIsRefused();
};

void TestDdMethodParser::statements_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("statements");

    // Separators are dropped and each statement is trimmed, so runs of semicolons and blanks yield
    // no empty statements.
    QTest::newRow("semicolons") << " a = 1;  b = 2 ;; " << QStringList{"a = 1", "b = 2"};
    // A case label ends at its colon and becomes its own statement, just as braces stand alone in
    // the do-while row.
    QTest::newRow("case label") << "case 1: x = 1; break;" << QStringList{"case 1", "x = 1", "break"};
    QTest::newRow("do while") << "do { x += 1; } while (x < 3);"
                              << QStringList{"do", "{", "x += 1", "}", "while (x < 3)"};
    // Semicolons, colons and braces inside string literals or parentheses do not split a
    // statement.
    QTest::newRow("separators in quotes and parentheses")
        << "ACKNOWLEDGE(\"a;b:c{}\"); x = f(a;b{c})" << QStringList{"ACKNOWLEDGE(\"a;b:c{}\")", "x = f(a;b{c})"};
    // A backslash-escaped quote does not close the string, so the following semicolon and brace
    // stay inside it.
    QTest::newRow("escaped quote") << R"(ACKNOWLEDGE("q\";{"); y)" << QStringList{R"(ACKNOWLEDGE("q\";{"))", "y"};
    // Surplus closing parentheses must not push the depth negative. If they did, the semicolon
    // after them would no longer split.
    QTest::newRow("depth never below zero") << "x = 1)); y = 2" << QStringList{"x = 1))", "y = 2"};
    QTest::newRow("else if") << "} else if (x > 1) {" << QStringList{"}", "else if (x > 1)", "{"};
}

void TestDdMethodParser::statements()
{
    QFETCH(QString, text);
    QFETCH(QStringList, statements);
    QCOMPARE(DdMethodParser::splitStatements(text), statements);
}

void TestDdMethodParser::arguments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("arguments");

    // Empty pieces between commas are kept. Only an empty piece after the last comma is dropped,
    // and empty input gives no arguments.
    QTest::newRow("empty middle") << "a,,b" << QStringList{"a", "", "b"};
    QTest::newRow("trailing comma") << "a," << QStringList{"a"};
    QTest::newRow("quotes and calls") << R"( "x,y" , f(1,2), z )" << QStringList{R"("x,y")", "f(1,2)", "z"};
    QTest::newRow("blank before comma") << " , " << QStringList{""};
    QTest::newRow("nothing") << "" << QStringList{};
}

void TestDdMethodParser::arguments()
{
    QFETCH(QString, text);
    QFETCH(QStringList, arguments);
    QCOMPARE(DdMethodParser::splitArguments(text), arguments);
}

void TestDdMethodParser::outerBraces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unwrapped");

    // Only one enclosing pair is removed, and only when the first brace's partner is the last
    // character. Otherwise the text is returned as is.
    QTest::newRow("one pair") << "  { a; }  " << "a;";
    QTest::newRow("two groups") << "{a}{b}" << "{a}{b}";
    // The brace inside quotes is not counted, so the outer pair still matches at the ends.
    QTest::newRow("brace in quotes") << R"({ "}" })" << R"("}")";
    QTest::newRow("one pair only") << "{ {a} }" << "{a}";
    // An unbalanced input comes back unchanged, blanks included. In the balanced and no-brace rows
    // the result is trimmed.
    QTest::newRow("unbalanced") << "{ {a }" << "{ {a }";
    QTest::newRow("no braces") << "  x  " << "x";
}

void TestDdMethodParser::outerBraces()
{
    QFETCH(QString, text);
    QFETCH(QString, unwrapped);
    QCOMPARE(DdMethodParser::unwrapOuterBraces(text), unwrapped);
}

void TestDdMethodParser::singleStatements_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("step");

    // A single declaration with one type word and one name becomes a Nop. Two type words or two
    // names are refused.
    QTest::newRow("declaration") << "int x = 5" << "Nop";
    QTest::newRow("array declaration") << "char status[3]" << "Nop";
    QTest::newRow("two type words") << "unsigned int x" << "Unsupported text=unsigned int x";
    QTest::newRow("two names") << "int a, b" << "Unsupported text=int a, b";
    QTest::newRow("response code setting") << "_set_xmtr_all_resp_code(1, 2)" << "Nop";
    QTest::newRow("response status display") << "display_response_status(48, status[0])" << "Nop";
    QTest::newRow("integer read") << "x = _ivar_value(12)" << "ReadDdVariable id=12 target=x text=integer";
    // A hex id in a read is refused, even though _get_dev_var_value accepts 0x07 below. The read
    // falls through to the local-expression check instead.
    QTest::newRow("read with hex id") << "x = _fvar_value(0x10)"
                                      << "Unsupported target=x expr=_fvar_value(0x10) text=无效的本地数值表达式：x = _fvar_value(0x10)";
    // 4294967296 is 2^32, so ids must fit in 32 bits.
    QTest::newRow("read id beyond 32 bits") << "x = _ivar_value(4294967296)"
                                            << "Unsupported text=无效的设备变量读取：x = _ivar_value(4294967296)";
    QTest::newRow("float assignment") << "_fassign(7, x * 2)" << "AssignDdVariable id=7 expr=x * 2 text=float";
    QTest::newRow("assignment of a call") << "_iassign(7, f(1))"
                                          << "Unsupported id=7 expr=f(1) text=无效的 DD 数值表达式赋值：_iassign(7, f(1))";
    // An empty value is not treated as zero. The id is still parsed, but the step is refused with
    // no expression.
    QTest::newRow("assignment without value") << "_iassign(7, )"
                                              << "Unsupported id=7 text=无效的 DD 数值表达式赋值：_iassign(7, )";
    QTest::newRow("selection") << R"(x = SELECT_FROM_LIST("p", "a;b"))"
                               << R"(SelectFromList target=x options="a;b" text="p")";
    QTest::newRow("selection without options") << "x = SELECT_FROM_LIST(p)"
                                               << "Unsupported text=SELECT_FROM_LIST 参数不足：x = SELECT_FROM_LIST(p)";
    QTest::newRow("input with hex id") << "_get_dev_var_value(p, 0, 0x07)" << "InputDdVariable id=7 text=p";
    // Leading-zero numbers are read as octal, so 010 becomes value=8. The same holds for
    // transaction bytes below.
    QTest::newRow("input with octal number") << "_get_dev_var_value(p, 010, 7)" << "InputDdVariable id=7 value=8 text=p";
    QTest::newRow("input with negative number") << "_get_dev_var_value(p, -1, 7)"
                                                << "Unsupported text=无效的 _get_dev_var_value：_get_dev_var_value(p, -1, 7)";
    QTest::newRow("input with two arguments") << "_get_dev_var_value(p, 7)"
                                              << "Unsupported text=无效的 _get_dev_var_value：_get_dev_var_value(p, 7)";
    QTest::newRow("compound") << "x <<= y + 1" << "CompoundAssignLocal target=x op=<<= expr=y + 1";
    QTest::newRow("bad compound") << "x += a && b" << "Unsupported target=x op=+= expr=a && b text=无效的本地复合赋值：x += a && b";
    // Division by zero is left to run time, but a constant expression that overflows, as in the
    // next row, is refused at parse time.
    QTest::newRow("division by zero passes") << "x = 1 / 0" << "AssignLocal target=x expr=1 / 0";
    QTest::newRow("constant overflow") << "x = 1e308 * 10"
                                       << "Unsupported target=x expr=1e308 * 10 text=无效的本地数值表达式：x = 1e308 * 10";
    // The assignment split happens at the first equals sign, so x == 5 gives target x and the
    // expression "= 5", which then fails.
    QTest::newRow("equality as assignment") << "x == 5" << "Unsupported target=x expr== 5 text=无效的本地数值表达式：x == 5";
    QTest::newRow("transaction") << "send_command_trans(128, 0x1F)" << "SendCommand cmd=128 payload=1F";
    QTest::newRow("transaction octal") << "send_command_trans(128, 010)" << "SendCommand cmd=128 payload=08";
    // Each transaction byte must be at most 255. The command number is kept in the refused step
    // because it was parsed first.
    QTest::newRow("transaction byte too large") << "send_command_trans(128, 256)"
                                                << "Unsupported cmd=128 text=无效的 send_command_trans 参数：256";
    QTest::newRow("transaction command too large") << "send_command_trans(70000, 1)"
                                                   << "Unsupported text=send_command_trans(70000, 1)";
    QTest::newRow("send with status") << "send(3, status)" << "SendCommand cmd=3";
    // Command numbers must fit in 16 bits, so 65535 is the largest accepted and 65536 is refused.
    QTest::newRow("largest command") << "send(65535)" << "SendCommand cmd=65535";
    QTest::newRow("command above 16 bits") << "send(65536)" << "Unsupported text=send(65536)";
    QTest::newRow("command beyond int") << "send(99999999999)" << "Unsupported text=send(99999999999)";
    QTest::newRow("send_command is not send") << "send_command(3)" << "Unsupported text=send_command(3)";
    QTest::newRow("delay with message") << "DELAY(5, msg)" << "Delay int=5";
    QTest::newRow("delay time") << "DELAY_TIME(2)" << "Delay int=2";
    QTest::newRow("delay beyond int") << "DELAY(99999999999)" << "Unsupported text=DELAY 99999999999 秒超出上限";
    QTest::newRow("acknowledge quoted") << R"(ACKNOWLEDGE( "a;b:c" ))" << R"(Acknowledge text="a;b:c")";
    // A numeric argument is shown as a dictionary string reference, and an empty argument gets a
    // default text. Both are matched without regard to case.
    QTest::newRow("acknowledge number") << "ACKNOWLEDGE(123)" << "Acknowledge text=字典串 #123";
    QTest::newRow("acknowledge nothing") << "acknowledge()" << "Acknowledge text=确认";
    // A newline inside the quoted text makes the whole statement unsupported.
    QTest::newRow("acknowledge over two lines") << "ACKNOWLEDGE(\"a\nb\")" << "Unsupported text=ACKNOWLEDGE(\"a\nb\")";
    QTest::newRow("process abort") << "process_abort()" << "ProcessAbort";
    QTest::newRow("break outside switch") << "break" << "Unsupported text=break 不在受支持的 switch 内";
    QTest::newRow("unknown call") << "foo()" << "Unsupported text=foo()";
    // Block comments are not stripped, so the comment makes the statement unrecognisable.
    QTest::newRow("block comment") << "/* note */ x = 1" << "Unsupported text=/* note */ x = 1";
    // Refused text is cut to 80 characters: the four characters of "foo(" plus 76 of the 100 a's.
    QTest::newRow("long statement cut") << "foo(" + QString(100, QLatin1Char('a')) + ")"
                                        << "Unsupported text=foo(" + QString(76, QLatin1Char('a'));
}

void TestDdMethodParser::singleStatements()
{
    QFETCH(QString, statement);
    QFETCH(QString, step);
    const QList<Step> steps = DdMethodParser::parse(statement);
    QCOMPARE(steps.size(), 1);
    QCOMPARE(describe(steps.first()), step);
    // Every step keeps its untouched source statement, whatever its kind.
    QCOMPARE(steps.first().source, statement);
}

void TestDdMethodParser::sourcePreparation()
{
    // Line comments, NULs and one outer brace pair go before the split.
    const QString source = QStringLiteral("{\n  x = 1; // set x\n  y = 2;%1\n}").arg(QChar(0));
    QCOMPARE(describeAll(DdMethodParser::parse(source)),
             QStringList({"AssignLocal target=x expr=1", "AssignLocal target=y expr=2"}));
    // A comment marker inside quotes starts a comment too; the quote left open takes the rest.
    const QString quoted = QStringLiteral("x = 1;\nACKNOWLEDGE(\"see http://x\");\ny = 2;");
    QCOMPARE(describeAll(DdMethodParser::parse(quoted)),
             QStringList({"AssignLocal target=x expr=1", "Unsupported text=ACKNOWLEDGE(\"see http:\ny = 2;"}));

    // Empty input, input with only comments and an empty brace pair all leave no statement, and
    // they share one message.
    QCOMPARE(Interpreter::unsupportedStatement(QString()), QStringLiteral("方法无可用语句"));
    QCOMPARE(Interpreter::unsupportedStatement(QStringLiteral("// only\n  // comments")), QStringLiteral("方法无可用语句"));
    QCOMPARE(Interpreter::unsupportedStatement(QStringLiteral("{ }")), QStringLiteral("方法无可用语句"));
    // Otherwise the reason is a fixed prefix followed by the text of the first unsupported step. A
    // source whose steps are all supported gives an empty string.
    QCOMPARE(Interpreter::unsupportedStatement(QStringLiteral("foo();")), QStringLiteral("尚未支持语句：foo()"));
    QCOMPARE(Interpreter::unsupportedStatement(source), QString());
}

void TestDdMethodParser::layouts_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("steps");

    // The loop condition jumps back to the first body step, index 1, while the comparison holds.
    QTest::newRow("do while") << "x = 0; do { x = x + 1; } while (x < 3);"
                              << QStringList{"AssignLocal target=x expr=0", "AssignLocal target=x expr=x + 1",
                                             "LoopCondition value=3 to=1 target=x op=<"};
    // An empty body makes the loop condition target its own index. The second loop's condition is
    // step 2 and jumps to 2.
    QTest::newRow("do while constant") << "do { x = 1; } while (1); do { } while (0);"
                                       << QStringList{"AssignLocal target=x expr=1", "LoopCondition to=0 constant=1",
                                                      "LoopCondition to=2 constant=0"};
    QTest::newRow("do while masked") << "do { x = 1; } while ((x & 0x0F) != 2);"
                                     << QStringList{"AssignLocal target=x expr=1",
                                                    "LoopCondition value=2 to=0 mask=0xf target=x op=!="};
    // A comparison between two locals is not supported, so the do step is refused. The unmatched
    // while then becomes its own refused step, and parsing continues with z = 1.
    QTest::newRow("do while two locals")
        << "do { } while (x < y); z = 1;"
        << QStringList{"Unsupported to=0 text=do 缺少受支持的 while 条件", "Unsupported text=while (x < y)",
                       "AssignLocal target=z expr=1"};
    // A standalone while is not a loop head. Its opening brace is an unexpected marker, and its
    // closing brace is surplus.
    QTest::newRow("standalone while") << "while (x < 3) { x = 1; }"
                                      << QStringList{"Unsupported text=while (x < 3)", "Unsupported text=意外的 METHOD 块标记：{",
                                                     "AssignLocal target=x expr=1", "Unsupported text=多余的 METHOD 右花括号"};
    // Case values map to step indexes, and the hex label 0x2 becomes 2. The break becomes a jump
    // to index 5, just past the switch. Case 2 has no break, so it falls through into the default
    // step at index 4 with no jump.
    QTest::newRow("switch") << "switch (m) { case 1: a = 1; break; case 0x2: a = 2; default: a = 3; } b = 1;"
                            << QStringList{"SwitchDispatch target=m cases=1->1,2->3 default=4", "AssignLocal target=a expr=1",
                                           "Jump to=5", "AssignLocal target=a expr=2", "AssignLocal target=a expr=3",
                                           "AssignLocal target=b expr=1"};
    // A break inside a loop inside a switch leaves the switch, not the loop, so it jumps to 3.
    // With no default label, the default target is also the end of the switch.
    QTest::newRow("break leaves the switch from a loop")
        << "switch (m) { case 1: do { break; } while (1); }"
        << QStringList{"SwitchDispatch target=m cases=1->1 default=3", "Jump to=3", "LoopCondition to=1 constant=1"};
    // Each false condition jumps to the next branch, and each branch ends with a jump to 7, past
    // the chain. For !status[0] the step jumps when the response code is nonzero, that is, when
    // the condition is false.
    QTest::newRow("if else if else")
        << "if (x > 1) { a = 1; } else if (!status[0]) { a = 2; } else { a = 3; } b = 1;"
        << QStringList{"JumpIfFalse value=1 to=3 target=x op=>", "AssignLocal target=a expr=1", "Jump to=7",
                       "JumpIfResponseCodeNonZero to=6", "AssignLocal target=a expr=2", "Jump to=7",
                       "AssignLocal target=a expr=3", "AssignLocal target=b expr=1"};
    QTest::newRow("if without else") << "if (status[0]) { process_abort(); } a = 1;"
                                     << QStringList{"JumpIfResponseCodeZero to=2", "ProcessAbort", "AssignLocal target=a expr=1"};
    // The comparison fields are parsed before the missing block is found, so they stay on the
    // refused step.
    QTest::newRow("if without block") << "if (x > 1); a = 1;"
                                      << QStringList{"Unsupported value=1 target=x op=> text=if 条件必须使用完整块：if (x > 1)",
                                                     "AssignLocal target=a expr=1"};
    // Without a separator the body is part of the if statement, which matches nothing.
    QTest::newRow("if with body on its line") << "if (x > 1) a = 1;" << QStringList{"Unsupported text=if (x > 1) a = 1"};
    QTest::newRow("case outside a switch") << "case 1: a = 1;"
                                           << QStringList{"Unsupported text=case 1", "AssignLocal target=a expr=1"};
    // A surplus closing brace ends parsing, so b = 2 produces no step.
    QTest::newRow("stray brace stops parsing") << "a = 1; } b = 2;"
                                               << QStringList{"AssignLocal target=a expr=1",
                                                              "Unsupported text=多余的 METHOD 右花括号"};
}

void TestDdMethodParser::layouts()
{
    QFETCH(QString, source);
    QFETCH(QStringList, steps);
    QCOMPARE(describeAll(DdMethodParser::parse(source)), steps);
}

void TestDdMethodParser::refusals_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("reason");

    QTest::newRow("do without block") << "do; x = 1; while (x < 2);" << "do 必须使用完整块";
    QTest::newRow("do not closed") << "do { x = 1;" << "METHOD 块未闭合";
    QTest::newRow("switch without block") << "switch (m); case 1: a = 1;" << "switch 必须使用完整块";
    QTest::newRow("switch starts with a statement") << "switch (m) { a = 1; case 1: break; }"
                                                    << "switch 内容必须从 case/default 开始：a = 1";
    QTest::newRow("two defaults") << "switch (m) { default: a = 1; default: a = 2; }" << "switch 包含多个 default";
    // The label 1.0 compares equal to 1, so it counts as a repeat.
    QTest::newRow("repeated case") << "switch (m) { case 1: a = 1; case 1.0: a = 2; }" << "无效或重复的 switch case：case 1.0";
    QTest::newRow("case fails") << "switch (m) { case 1: a = 1; } }" << "多余的 METHOD 右花括号";
    QTest::newRow("case body not closed") << "switch (m) { case 1: if (x > 1) { a = 1; }" << "switch 块未闭合";
    QTest::newRow("switch without labels") << "switch (m) { }" << "switch 没有 case/default";
    QTest::newRow("if not closed") << "if (x > 1) { a = 1;" << "if 条件块未闭合：if (x > 1)";
    QTest::newRow("bad comparison") << "if (x > 0x1FFFFFFFFFFFFFFFF) { }" << "无效的本地变量比较：if (x > 0x1FFFFFFFFFFFFFFFF)";
    QTest::newRow("else if not recognised") << "if (x > 1) { } else if (x < y) { a = 1; }"
                                            << "不支持的 else if 条件：else if (x < y)";
    QTest::newRow("else if without block") << "if (x > 1) { } else if (x < 2); a = 1;"
                                           << "else if 必须使用完整块：else if (x < 2)";
    QTest::newRow("else if not closed") << "if (x > 1) { } else if (x < 2) { a = 1;" << "else if 块未闭合：else if (x < 2)";
    QTest::newRow("else without block") << "if (x > 1) { } else; a = 1;" << "else 必须使用完整块";
    QTest::newRow("else not closed") << "if (x > 1) { } else { a = 1;" << "else 块未闭合";
    QTest::newRow("else alone") << "else { a = 1; }" << "意外的 METHOD 块标记：else";
}

void TestDdMethodParser::refusals()
{
    QFETCH(QString, source);
    QFETCH(QString, reason);
    // Every refusal is the fixed prefix followed by the reason of the first unsupported statement.
    QCOMPARE(Interpreter::unsupportedStatement(source), QStringLiteral("尚未支持语句：%1").arg(reason));
}

void TestDdMethodParser::nestingLimit_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");

    QTest::newRow("if") << "if (x > 1) {" << "}";
    QTest::newRow("do") << "do {" << "} while (x < 1);";
    QTest::newRow("else") << "if (x > 1) { } else {" << "}";
    QTest::newRow("switch") << "switch (m) { case 1:" << "}";
}

void TestDdMethodParser::nestingLimit()
{
    QFETCH(QString, open);
    QFETCH(QString, close);
    // The construct is repeated depth times, with one assignment in the innermost body and plain
    // statements before and after the nest.
    const auto nested = [&](int depth) {
        return QStringLiteral("x = 1; ") + (open + QLatin1Char(' ')).repeated(depth) + QStringLiteral(" a = 1; ")
            + (close + QLatin1Char(' ')).repeated(depth) + QStringLiteral(" b = 2;");
    };
    const int limit = DdMethodLimits::MaxBlockDepth;
    // Exactly MaxBlockDepth levels are accepted for every construct, and one more level is
    // refused.
    QCOMPARE(Interpreter::unsupportedStatement(nested(limit)), QString());

    const QString tooDeep = QStringLiteral("尚未支持语句：METHOD 块嵌套超过 64 层");
    QCOMPARE(Interpreter::unsupportedStatement(nested(limit + 1)), tooDeep);
    // Far too deep to parse by plain recursion on any stack, still within the size limit.
    const QString deepest = nested(40000);
    // The largest row, else, takes about 24 characters per level, so 40000 levels is about 960000
    // characters. This stays under the size limit, so the depth check rather than the size check
    // must produce the refusal.
    QVERIFY(deepest.size() <= DdMethodLimits::MaxSourceCharacters);
    QCOMPARE(Interpreter::unsupportedStatement(deepest), tooDeep);
}

void TestDdMethodParser::sourceSizeLimit()
{
    const int limit = DdMethodLimits::MaxSourceCharacters;
    // The source is padded with a line comment, so comment text counts toward the limit. The size
    // check runs before comments are stripped.
    QString atLimit = QStringLiteral("x = 1;\n// ");
    atLimit += QString(limit - atLimit.size(), QLatin1Char('c'));
    QCOMPARE(atLimit.size(), limit);
    QCOMPARE(Interpreter::unsupportedStatement(atLimit), QString());

    // One extra character beyond the limit turns the whole source into a single refused step,
    // whatever it contains.
    const QList<Step> steps = DdMethodParser::parse(atLimit + QLatin1Char(' '));
    QCOMPARE(describeAll(steps), QStringList{"Unsupported text=METHOD 源码超过 1048576 字符上限"});
    QCOMPARE(Interpreter::unsupportedStatement(atLimit + QLatin1Char(' ')),
             QStringLiteral("尚未支持语句：METHOD 源码超过 1048576 字符上限"));
}

void TestDdMethodParser::hostileSizesParseQuickly_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("reason");

    const QString blanks(300000, QLatin1Char(' '));
    // " + 1" repeated 50000 times is 200000 characters. An empty reason means the whole source is
    // accepted.
    QTest::newRow("200 KB expression") << "x = 1" + QStringLiteral(" + 1").repeated(50000) + ";" << "";
    // The refused text is cut at 80 characters: the 13 characters of "_iassign(1, 1" plus 67
    // blanks. The same holds for ACKNOWLEDGE( with its 12 characters and 68 blanks.
    QTest::newRow("blanks inside an assignment") << "_iassign(1, 1" + blanks + "x" << "尚未支持语句：_iassign(1, 1" + QString(67, QLatin1Char(' '));
    QTest::newRow("blanks before a parenthesis") << "ACKNOWLEDGE(" + blanks + ") x" << "尚未支持语句：ACKNOWLEDGE(" + QString(68, QLatin1Char(' '));
    QTest::newRow("nested parentheses") << "x = " + QStringLiteral("(").repeated(200000) + "1" + QStringLiteral(")").repeated(200000) + ";"
                                        << "尚未支持语句：无效的本地数值表达式：x = " + QStringLiteral("(").repeated(66);
    // 10000 copies of an assignment and an if block, all accepted.
    QTest::newRow("many statements") << QStringLiteral("x = 1; if (x > 0) { y = x; } ").repeated(10000) << "";
}

void TestDdMethodParser::hostileSizesParseQuickly()
{
    QFETCH(QString, source);
    QFETCH(QString, reason);
    QCOMPARE(Interpreter::unsupportedStatement(source), reason);
}

void TestDdMethodParser::manyAcknowledgements()
{
    // Every ACKNOWLEDGE looks its argument up among the source's dictionary calls; with 2000 of
    // each a search of the whole source per statement would be quadratic.
    QString source;
    for (int i = 0; i < 2000; ++i)
        source += QStringLiteral("_get_dictionary_string(%1, text_%2, 40);\nACKNOWLEDGE(text_%2);\n").arg(i + 5000).arg(i);
    const QList<Step> steps = DdMethodParser::parse(source);
    // Each iteration adds two statements, and each gives exactly one step.
    QCOMPARE(steps.size(), 4000);
    QCOMPARE(steps.at(1).kind, int(Interpreter::Acknowledge));
    // ACKNOWLEDGE(text_i) resolves to the id given to text_i in the dictionary call: text_0 is
    // 5000, and text_1999 at step 3999 is 1999 + 5000 = 6999.
    QCOMPARE(steps.at(1).text, QStringLiteral("字典串 #5000"));
    QCOMPARE(steps.at(3999).text, QStringLiteral("字典串 #6999"));
    // The dictionary call's step carries its own statement as text. Its kind is not checked here.
    QCOMPARE(steps.at(0).text, QStringLiteral("_get_dictionary_string(5000, text_0, 40)"));
}

void TestDdMethodParser::realisticSourceIsRefused()
{
    // The shape real DDs carry; calls this interpreter does not run make it refuse the METHOD
    // before anything is sent.
    const QString source = realistic();
    // The first unsupported call decides the reason, even though later steps are also refused.
    QCOMPARE(Interpreter::unsupportedStatement(source), QStringLiteral("尚未支持语句：_add_abort_method(26625)"));
    const QStringList steps = describeAll(DdMethodParser::parse(source));
    // Unsupported calls do not stop parsing, so the steps after them keep their indexes and jump
    // targets.
    const QStringList expected{
        "Nop", "Nop", "Nop", "Nop",
        "Unsupported text=_add_abort_method(26625)",
        "SendCommand cmd=128 payload=01",
        "Unsupported text=get_more_status(status, 0)",
        "ReadDdVariable id=65536 target=raw_1 text=integer",
        "AssignLocal target=mode_1 expr=raw_1 & 0x30",
        "SwitchDispatch target=mode_1 cases=0->10,16->12,32->14 default=16",
        "Acknowledge text=\"Sensor mode: |en|normal|zh|正常\"",
        "Jump to=17",
        "Acknowledge text=\"Sensor mode:\\n\\\"simulated\\\";\"",
        "Jump to=17",
        "Acknowledge text=literal_string(300)",
        "Jump to=17",
        "Jump to=17",
        "JumpIfFalse value=8 to=19 mask=0xc target=raw_1 op===",
        "Acknowledge text=\"Loop current fixed\"",
        "JumpIfFalse value=4 to=21 mask=0xc target=raw_1 op===",
        "Acknowledge text=\"Loop current saturated\"",
        "SelectFromList target=choice options=\"Heavy;Medium;Light\" text=\"Choose the damping\"",
        "Unsupported text=SELECT_FROM_LIST(literal_string(300), literal_string(301))",
        "JumpIfFalse to=26 target=choice op===",
        "AssignDdVariable id=65537 expr=2.5 text=float",
        "Jump to=27",
        "Unsupported id=65537 expr=_fvar_value(65537) * 0.5 text=无效的 DD 数值表达式赋值：_fassign(65537, _fvar_value(65537) * 0.5)",
        "SendCommand cmd=129",
        "Unsupported text=if (status[0] != 0)",
        "Unsupported text=意外的 METHOD 块标记：{",
        "Unsupported text=display_comm_status(status[0])",
        "Unsupported text=_remove_abort_method(26625)",
        "Unsupported text=return",
        // The brace that closed the status check is now stray: parsing stops there.
        "Unsupported text=多余的 METHOD 右花括号",
    };
    // Here if (status[0] != 0) is refused, so its opening brace becomes an unexpected marker, and
    // its closing brace is the stray one that ends the list.
    QCOMPARE(steps, expected);
}

// The tests need no GUI, so the main function creates a core application only.
QTEST_GUILESS_MAIN(TestDdMethodParser)
#include "tst_ddmethodparser.moc"
