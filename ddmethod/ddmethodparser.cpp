/*
 * Turns METHOD source text into a flat list of steps whose branches and loops are indices into
 * that same list. parse checks the size, drops line comments and NUL characters, and unwraps one
 * outer brace pair. splitStatements then cuts the text into trimmed statements at top-level ';'
 * and ':', with every top-level brace as its own statement. parseBlock walks those statements by a
 * shared position and hands do, switch, if chains and single statements to their parsers, which
 * patch jump targets once the later indices are known. Problems become Unsupported steps in place.
 * Only block nesting beyond the limit (nestingExceeded) unwinds the whole parse.
 */
#include "ddmethod/ddmethodparser.h"

#include "ddmethod/ddmethodexpressions.h"
#include "ddmethod/ddmethodlimits.h"
#include "ddmethod/ddmethodpatterns.h"
#include "ddmethod/ddmethodscanning.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

using Limits = DdMethodLimits;

// Command numbers travel in 16 bits; a larger or unreadable number must never become CMD 0.
bool commandNumberOf(const QString &digits, int *number)
{
    // Base 10 with an overflow flag: "70000" converts but fails the range check, "abc" fails
    // outright, and in both cases *number is left as it was.
    bool ok = false;
    const int value = digits.toInt(&ok, 10);
    if (!ok || value < 0 || value > 65535)
        return false;
    *number = value;
    return true;
}

// Quoted text (a backslash escapes the next character) and parenthesis depth (never below 0)
// while statements or arguments are split.
class TopLevelScanner
{
public:
    // True when c stands outside quotes and parentheses and is itself none of their characters.
    bool atTopLevel(QChar c)
    {
        // Inside quotes only the escape and the closing quote matter. In "a\"b" the backslash sets
        // escaped, so the next quote is consumed without ending the string.
        if (quoted) {
            if (escaped)
                escaped = false;
            else if (c == QLatin1Char('\\'))
                escaped = true;
            else if (c == QLatin1Char('"'))
                quoted = false;
            return false;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            return false;
        }
        if (c == QLatin1Char('(')) {
            ++depth;
            return false;
        }
        if (c == QLatin1Char(')')) {
            // A stray ")" does not let depth go negative. In "a)b;c" the depth is still 0 after
            // ")", so the ';' still splits.
            depth = qMax(0, depth - 1);
            return false;
        }
        // In "f(a;b);" the first ';' is at depth 1 and stays in the statement; only the last one
        // ends it.
        return depth == 0;
    }

private:
    int depth = 0;
    bool quoted = false;
    bool escaped = false;
};

// Statements arrive trimmed, so a keyword pattern can only match a statement that starts with
// its keyword.
bool isLabel(const QString &statement)
{
    const DdMethodPatterns &patterns = DdMethodPatterns::instance();
    return (statement.startsWith(QLatin1String("case")) && patterns.caseLabel.match(statement).hasMatch())
        || (statement.startsWith(QLatin1String("default")) && patterns.defaultLabel.match(statement).hasMatch());
}

} // namespace

DdMethodParser::DdMethodParser(const QString &source)
    : methodSource(source)
{
}

QList<DdMethodParser::Step> DdMethodParser::parse(const QString &source)
{
    // Oversized source is refused before any regular expression runs. The result is a single
    // Unsupported step with an empty source.
    if (source.size() > Limits::MaxSourceCharacters) {
        Step step;
        step.kind = Step::Unsupported;
        step.text = QStringLiteral("METHOD 源码超过 %1 字符上限").arg(Limits::MaxSourceCharacters);
        return {step};
    }
    // Matches from each "//" to the end of its line, without looking at quotes, so the scanner
    // never sees comment text.
    static const QRegularExpression lineComment(QStringLiteral("//[^\\n]*"));
    QString text = source;
    text.remove(lineComment);
    text.remove(QChar(0));
    // A METHOD body wrapped in one brace pair is parsed as its contents, so a top-level "}" is
    // never mistaken for a closing block.
    text = unwrapOuterBraces(text);

    // The parser keeps the untouched source so acknowledge texts can later be resolved against it.
    // Statements come from the cleaned text.
    DdMethodParser parser(source);
    parser.statements = splitStatements(text);
    int position = 0;
    // The return value is not needed here: each failure has already been recorded as an
    // Unsupported step in parser.steps.
    parser.parseBlock(position, false, false, 0);
    return parser.steps;
}

QList<QString> DdMethodParser::splitStatements(const QString &text)
{
    QList<QString> out;
    QString buffer;
    TopLevelScanner scanner;
    // Empty statements are dropped, so ";;" or a lone ":" produces nothing.
    const auto flush = [&] {
        const QString statement = buffer.trimmed();
        if (!statement.isEmpty())
            out.append(statement);
        buffer.resize(0);
    };
    for (const QChar c : text) {
        if (!scanner.atTopLevel(c)) {
            buffer.append(c);
        } else if (c == QLatin1Char(';') || c == QLatin1Char(':')) {
            flush();
        } else if (c == QLatin1Char('{') || c == QLatin1Char('}')) {
            flush();
            out.append(QString(c));
        } else {
            buffer.append(c);
        }
    }
    flush();
    return out;
}

QString DdMethodParser::unwrapOuterBraces(QString text)
{
    text = text.trimmed();
    if (!text.startsWith(QLatin1Char('{')) || !text.endsWith(QLatin1Char('}')))
        return text;
    const QList<int> depths = enclosureDepths(text, QLatin1Char('{'), QLatin1Char('}'));
    // The first brace must stay open up to the last character, and that one must close it.
    if (depths.last() != 0 || std::find(depths.cbegin(), depths.cend() - 1, 0) != depths.cend() - 1)
        return text;
    // Both outer braces are removed and the rest is trimmed. "{ a; }" becomes "a;".
    return text.mid(1, text.size() - 2).trimmed();
}

QList<QString> DdMethodParser::splitArguments(const QString &text)
{
    QList<QString> out;
    QString buffer;
    TopLevelScanner scanner;
    for (const QChar c : text) {
        // Commas inside quotes or parentheses do not split. '"a, b", f(1,2)' yields two arguments.
        if (scanner.atTopLevel(c) && c == QLatin1Char(',')) {
            // Inner empty arguments are kept: "a,,b" gives "a", "" and "b". A trailing empty one
            // is dropped: "a," gives only "a".
            out.append(buffer.trimmed());
            buffer.resize(0);
        } else {
            buffer.append(c);
        }
    }
    const QString rest = buffer.trimmed();
    if (!rest.isEmpty())
        out.append(rest);
    return out;
}

bool DdMethodParser::takeBrace(int &position) const
{
    // Consumes the next statement only when it is exactly "{". Otherwise position is unchanged and
    // the caller reports the missing block.
    if (position >= statements.size() || statements.at(position) != QLatin1String("{"))
        return false;
    ++position;
    return true;
}

void DdMethodParser::appendUnsupported(const QString &source, const QString &text)
{
    Step step;
    step.kind = Step::Unsupported;
    step.source = source;
    step.text = text;
    steps.append(step);
}

void DdMethodParser::markUnsupported(int index, const QString &text)
{
    // Only kind and text change; source and jump targets stay, so indices other steps hold remain
    // valid.
    steps[index].kind = Step::Unsupported;
    steps[index].text = text;
}

bool DdMethodParser::parseBlock(int &position, bool insideBlock, bool stopAtLabel, int depth)
{
    // nestingExceeded makes every enclosing parser return false at once instead of reporting a
    // further error of its own.
    if (depth > Limits::MaxBlockDepth) {
        appendUnsupported(position < statements.size() ? statements.at(position) : QString(),
                          QStringLiteral("METHOD 块嵌套超过 %1 层").arg(Limits::MaxBlockDepth));
        nestingExceeded = true;
        return false;
    }
    const DdMethodPatterns &patterns = DdMethodPatterns::instance();
    while (position < statements.size()) {
        const QString s = statements.at(position).trimmed();
        ++position;
        // In a case body, a "}" or the next label ends the body without being consumed, so
        // parseSwitch sees it next.
        if (stopAtLabel && (s == QLatin1String("}") || isLabel(s))) {
            --position;
            return true;
        }
        // "}" closes a braced block. At top level or in a case body's parent with no open block it
        // is a stray brace and stops the parse.
        if (s == QLatin1String("}")) {
            if (insideBlock)
                return true;
            appendUnsupported(s, QStringLiteral("多余的 METHOD 右花括号"));
            return false;
        }
        if (s == QLatin1String("do")) {
            if (!parseDoWhile(position, depth))
                return false;
            continue;
        }
        // The cheap prefix test spares the switch pattern for statements that cannot match it.
        const QRegularExpressionMatch switchMatch = s.startsWith(QLatin1String("switch"))
            ? patterns.switchStatement.match(s)
            : QRegularExpressionMatch();
        if (switchMatch.hasMatch()) {
            if (!parseSwitch(position, s, switchMatch.captured(1), depth))
                return false;
            continue;
        }
        // A stray "{" or "else" is recorded but parsing goes on with the next statement.
        if (s == QLatin1String("{") || s == QLatin1String("else")) {
            appendUnsupported(s, QStringLiteral("意外的 METHOD 块标记：%1").arg(s));
            continue;
        }
        Step condition;
        if (parseIfCondition(s, condition)) {
            if (!parseIf(position, s, condition, depth))
                return false;
            continue;
        }
        parseStatement(s);
    }
    // Running out of statements is normal at top level or in a case body. Inside a braced block it
    // means a "}" is missing.
    if (stopAtLabel || !insideBlock)
        return true;
    appendUnsupported(QString(), QStringLiteral("METHOD 块未闭合"));
    return false;
}

bool DdMethodParser::parseDoWhile(int &position, int depth)
{
    const DdMethodPatterns &patterns = DdMethodPatterns::instance();
    Step loop;
    loop.kind = Step::LoopCondition;
    loop.source = QStringLiteral("do");
    // Points at the first body step, which will be appended next. With three steps already present
    // the body starts at 3, and the loop step after the body jumps back there.
    loop.jumpTarget = int(steps.size());
    // Without a brace the loop is recorded as Unsupported. Parsing still continues, and the
    // following statements are parsed as ordinary ones.
    if (!takeBrace(position)) {
        loop.kind = Step::Unsupported;
        loop.text = QStringLiteral("do 必须使用完整块");
        steps.append(loop);
        return true;
    }
    // On nesting overflow the error is already recorded, so no extra step is added.
    if (!parseBlock(position, true, false, depth + 1)) {
        if (nestingExceeded)
            return false;
        loop.kind = Step::Unsupported;
        loop.text = QStringLiteral("do 块未闭合");
        steps.append(loop);
        return false;
    }

    bool clause = false;
    // After the body's "}", the next statement should be the "while (...)" clause, since the ';'
    // after it was split off.
    const QString t = position < statements.size() ? statements.at(position).trimmed() : QString();
    if (position < statements.size()) {
        const QRegularExpressionMatch constant = patterns.whileConstant.match(t);
        if (constant.hasMatch()) {
            bool ok = false;
            // "while (1)" gives a constant true and "while (0)" a constant false. A number beyond
            // 64 bits fails the conversion and leaves the loop without a clause.
            const qint64 number = constant.captured(1).toLongLong(&ok, 10);
            if (ok) {
                loop.constantCondition = true;
                loop.constantValue = number != 0;
                clause = true;
            }
        } else {
            // The masked form is tried first; if it does not match, the plain comparison is tried.
            QRegularExpressionMatch comparison = patterns.whileMaskedComparison.match(t);
            const bool masked = comparison.hasMatch();
            if (!masked)
                comparison = patterns.whileComparison.match(t);
            if (comparison.hasMatch())
                clause = fillComparison(loop, comparison, masked);
        }
    }
    if (!clause) {
        loop.kind = Step::Unsupported;
        loop.text = QStringLiteral("do 缺少受支持的 while 条件");
        steps.append(loop);
        return true;
    }
    // The while statement is consumed only when it was understood. On failure it stays in place
    // and is parsed as an ordinary statement.
    loop.source = t;
    ++position;
    steps.append(loop);
    return true;
}

bool DdMethodParser::parseSwitch(int &position, const QString &statement, const QString &variable, int depth)
{
    const DdMethodPatterns &patterns = DdMethodPatterns::instance();
    Step dispatch;
    dispatch.kind = Step::SwitchDispatch;
    dispatch.targetName = variable;
    dispatch.source = statement;
    // k indexes the dispatch step. Case targets record the index of the first step of each case
    // body.
    const int k = int(steps.size());
    steps.append(dispatch);
    if (!takeBrace(position)) {
        markUnsupported(k, QStringLiteral("switch 必须使用完整块"));
        return true;
    }

    QList<int> breaks;
    // Break statements inside this switch append their indices to this local list. The pointer is
    // removed on every path out, so it never outlives breaks.
    switchBreaks.append(&breaks);
    bool closed = false;
    bool labelled = false;
    bool stoppedOnError = false;
    while (position < statements.size()) {
        const QString t = statements.at(position).trimmed();
        if (t == QLatin1String("}")) {
            ++position;
            closed = true;
            break;
        }
        const QRegularExpressionMatch caseMatch = t.startsWith(QLatin1String("case")) ? patterns.caseLabel.match(t)
                                                                                      : QRegularExpressionMatch();
        // A label that is not a case, yet passes isLabel, must be a default label.
        const bool isDefault = !caseMatch.hasMatch() && isLabel(t);
        if (!caseMatch.hasMatch() && !isDefault) {
            markUnsupported(k, QStringLiteral("switch 内容必须从 case/default 开始：%1").arg(t.left(50)));
            stoppedOnError = true;
            break;
        }
        ++position;
        labelled = true;
        if (isDefault) {
            // The first default sets the target. A second one only marks the switch Unsupported,
            // and parsing continues.
            if (steps.at(k).defaultTarget == -1)
                steps[k].defaultTarget = int(steps.size());
            else
                markUnsupported(k, QStringLiteral("switch 包含多个 default"));
        } else {
            double value = 0;
            // A repeated value, such as two "case 1" labels, or an unreadable literal marks the
            // whole switch Unsupported.
            if (!parseNumberLiteral(caseMatch.captured(1), &value) || steps.at(k).caseValues.contains(value)) {
                markUnsupported(k, QStringLiteral("无效或重复的 switch case：%1").arg(t));
            } else {
                steps[k].caseValues.append(value);
                steps[k].caseTargets.append(int(steps.size()));
            }
        }
        // Case bodies are laid out one after another. Without a break, execution runs on into the
        // next case's steps.
        if (!parseBlock(position, false, true, depth + 1)) {
            if (nestingExceeded) {
                switchBreaks.removeLast();
                return false;
            }
            markUnsupported(k, QStringLiteral("switch case 解析失败"));
            stoppedOnError = true;
            break;
        }
    }
    switchBreaks.removeLast();

    // Every break jumps to the first step after the switch. Without a default, an unmatched value
    // also goes there and skips the whole switch.
    const int end = int(steps.size());
    for (const int index : std::as_const(breaks))
        steps[index].jumpTarget = end;
    if (steps.at(k).defaultTarget == -1)
        steps[k].defaultTarget = end;
    // Unclosed or empty switches are reported only when no earlier error has already marked the
    // dispatch step.
    if (!stoppedOnError) {
        if (!closed)
            markUnsupported(k, QStringLiteral("switch 块未闭合"));
        else if (!labelled)
            markUnsupported(k, QStringLiteral("switch 没有 case/default"));
    }
    return true;
}

bool DdMethodParser::parseIf(int &position, const QString &statement, Step condition, int depth)
{
    const DdMethodPatterns &patterns = DdMethodPatterns::instance();
    condition.source = statement;
    // c is the condition whose jumpTarget is where control goes when it is false. It moves to each
    // else-if condition in turn.
    int c = int(steps.size());
    steps.append(condition);
    if (!takeBrace(position)) {
        markUnsupported(c, QStringLiteral("if 条件必须使用完整块：%1").arg(statement));
        return true;
    }
    if (!parseBlock(position, true, false, depth + 1)) {
        if (!nestingExceeded)
            markUnsupported(c, QStringLiteral("if 条件块未闭合：%1").arg(statement));
        return false;
    }

    QList<int> endJumps;
    bool complete = false;
    while (position < statements.size()) {
        const QString t = statements.at(position).trimmed();
        const bool isElse = t == QLatin1String("else");
        const QRegularExpressionMatch elseIf = !isElse && t.startsWith(QLatin1String("else"))
            ? patterns.elseIf.match(t)
            : QRegularExpressionMatch();
        if (!isElse && !elseIf.hasMatch())
            break;
        ++position;
        Step jump;
        jump.kind = Step::Jump;
        jump.source = t;
        // A Jump closes the previous branch. For "if(a){X} else {Y}" the steps are cond0, X1,
        // jump2 and Y3; cond0 jumps to 3 on false, and jump2 is later patched to 4.
        const int j = int(steps.size());
        steps.append(jump);
        endJumps.append(j);
        steps[c].jumpTarget = int(steps.size());

        if (isElse) {
            if (!takeBrace(position)) {
                markUnsupported(j, QStringLiteral("else 必须使用完整块"));
                break;
            }
            if (!parseBlock(position, true, false, depth + 1)) {
                if (!nestingExceeded)
                    markUnsupported(j, QStringLiteral("else 块未闭合"));
                return false;
            }
            complete = true;
            break;
        }

        Step next;
        if (!parseIfCondition(elseIf.captured(1).trimmed(), next)) {
            next = Step();
            next.kind = Step::Unsupported;
            next.text = QStringLiteral("不支持的 else if 条件：%1").arg(t.left(80));
        }
        next.source = t;
        c = int(steps.size());
        steps.append(next);
        if (!takeBrace(position)) {
            markUnsupported(c, QStringLiteral("else if 必须使用完整块：%1").arg(t));
            break;
        }
        if (!parseBlock(position, true, false, depth + 1)) {
            if (!nestingExceeded)
                markUnsupported(c, QStringLiteral("else if 块未闭合：%1").arg(t));
            return false;
        }
    }
    // Without a final else, the last condition's false target is the end of the chain.
    if (!complete)
        steps[c].jumpTarget = int(steps.size());
    const int end = int(steps.size());
    for (const int index : std::as_const(endJumps))
        steps[index].jumpTarget = end;
    return true;
}

void DdMethodParser::parseStatement(const QString &statement)
{
    const DdMethodPatterns &patterns = DdMethodPatterns::instance();
    Step step;
    step.source = statement;
    // Every call-shaped pattern ends in ")" followed only by blanks, and statements arrive trimmed:
    // without a closing ")" none of them can match, so they are not tried (this also keeps a long
    // run of blanks from costing quadratic backtracking).
    const bool closesCall = statement.endsWith(QLatin1Char(')'));
    // Likewise each keyword pattern needs its keyword first; a look at the first characters spares
    // most statements most of the patterns.
    const auto startsWith = [&](const char *keyword) { return statement.startsWith(QLatin1String(keyword)); };
    QRegularExpressionMatch m;
    const auto matches = [&](const QRegularExpression &pattern) {
        m = pattern.match(statement);
        return m.hasMatch();
    };
    const auto unsupported = [&](const QString &text) {
        step.kind = Step::Unsupported;
        step.text = text;
    };

    // Declarations, response-code settings and display_response_status calls have no effect here
    // and become Nop.
    if (matches(patterns.declaration) || (closesCall && startsWith("_set_") && matches(patterns.setResponseCode))
        || (closesCall && startsWith("display_response_status") && matches(patterns.displayResponseStatus))) {
        step.kind = Step::Nop;
    } else if (closesCall && matches(patterns.ddRead)) {
        bool ok = false;
        step.ddVariableId = m.captured(3).toUInt(&ok, 10);
        if (!ok) {
            unsupported(QStringLiteral("无效的设备变量读取：%1").arg(statement.left(60)));
        } else {
            step.kind = Step::ReadDdVariable;
            step.targetName = m.captured(1);
            // "i" selects an integer read; anything else the pattern captures is treated as float.
            step.text = m.captured(2) == QLatin1String("i") ? QStringLiteral("integer") : QStringLiteral("float");
        }
    } else if (closesCall && startsWith("_") && matches(patterns.ddAssign)) {
        bool ok = false;
        step.ddVariableId = m.captured(2).toUInt(&ok, 10);
        step.expression = m.captured(3).trimmed();
        if (!ok || !validateExpression(step.expression)) {
            unsupported(QStringLiteral("无效的 DD 数值表达式赋值：%1").arg(statement.left(70)));
        } else {
            step.kind = Step::AssignDdVariable;
            step.text = m.captured(1) == QLatin1String("i") ? QStringLiteral("integer") : QStringLiteral("float");
        }
    } else if (closesCall && matches(patterns.selectFromList)) {
        // At least a prompt and an options argument are needed. Any further arguments are ignored.
        const QList<QString> arguments = splitArguments(m.captured(2));
        if (arguments.size() >= 2) {
            step.kind = Step::SelectFromList;
            step.targetName = m.captured(1);
            step.text = arguments.at(0);
            step.optionsText = arguments.at(1);
        } else {
            unsupported(QStringLiteral("SELECT_FROM_LIST 参数不足：%1").arg(statement.left(70)));
        }
    } else if (closesCall && startsWith("_get_dev_var_value") && matches(patterns.getDevVarValue)) {
        const QList<QString> arguments = splitArguments(m.captured(1));
        bool numberOk = false;
        bool idOk = false;
        qint64 number = -1;
        quint32 id = 0;
        if (arguments.size() >= 3) {
            // Base 0 accepts "0x" hexadecimal and leading-zero octal. The number must be
            // non-negative and is carried as step.value.
            number = arguments.at(1).toLongLong(&numberOk, 0);
            id = arguments.at(2).toUInt(&idOk, 0);
        }
        if (numberOk && idOk && number >= 0) {
            step.kind = Step::InputDdVariable;
            step.text = arguments.at(0);
            step.ddVariableId = id;
            step.value = double(number);
        } else {
            unsupported(QStringLiteral("无效的 _get_dev_var_value：%1").arg(statement.left(70)));
        }
    } else if (matches(patterns.compoundAssign)) {
        step.targetName = m.captured(1);
        step.operatorText = m.captured(2);
        step.expression = m.captured(3).trimmed();
        if (validateExpression(step.expression))
            step.kind = Step::CompoundAssignLocal;
        else
            unsupported(QStringLiteral("无效的本地复合赋值：%1").arg(statement.left(70)));
    } else if (matches(patterns.localAssign)) {
        step.targetName = m.captured(1);
        step.expression = m.captured(2).trimmed();
        if (validateExpression(step.expression))
            step.kind = Step::AssignLocal;
        else
            unsupported(QStringLiteral("无效的本地数值表达式：%1").arg(statement.left(70)));
    } else if (closesCall && startsWith("send_command_trans") && matches(patterns.sendCommandTrans)) {
        bool payloadOk = false;
        // Base 0 again, so "0x10" gives the single payload byte 16. Values above 255 are refused.
        const uint payload = m.captured(2).toUInt(&payloadOk, 0);
        if (!commandNumberOf(m.captured(1), &step.commandNumber)) {
            // commandNumberOf leaves the number untouched on failure, so it is set to -1
            // explicitly. The text is the statement's first 80 characters.
            step.commandNumber = -1;
            unsupported(statement.left(80));
        } else if (!payloadOk || payload > 255) {
            unsupported(QStringLiteral("无效的 send_command_trans 参数：%1").arg(m.captured(2)));
        } else {
            step.kind = Step::SendCommand;
            step.transactionPayload = QByteArray(1, char(payload));
            step.isTransaction = true;
        }
    } else if (startsWith("send") && matches(patterns.send)) {
        if (commandNumberOf(m.captured(1), &step.commandNumber))
            step.kind = Step::SendCommand;
        else
            unsupported(statement.left(80));
    } else if (startsWith("DELAY") && matches(patterns.delay)) {
        bool ok = false;
        step.intArgument = m.captured(1).toInt(&ok, 10);
        // A number of seconds beyond int would silently become no wait at all.
        if (ok)
            step.kind = Step::Delay;
        else
            unsupported(QStringLiteral("DELAY %1 秒超出上限").arg(m.captured(1)));
    } else if (closesCall && (startsWith("ACKNOWLEDGE") || startsWith("acknowledge")) && matches(patterns.acknowledge)) {
        // The dictionary is built from the whole original source only once per parse, on the first
        // acknowledge.
        if (!dictionary)
            dictionary.emplace(methodSource);
        step.kind = Step::Acknowledge;
        step.text = dictionary->resolve(m.captured(1).trimmed());
    } else if (startsWith("break") && matches(patterns.breakStatement)) {
        if (switchBreaks.isEmpty()) {
            unsupported(QStringLiteral("break 不在受支持的 switch 内"));
        } else {
            step.kind = Step::Jump;
            // -1 is a placeholder until parseSwitch sets it to the end of the innermost switch.
            // The recorded index is this step's own, because it is appended as the next step.
            step.jumpTarget = -1;
            switchBreaks.last()->append(int(steps.size()));
        }
    } else if (startsWith("process_abort") && matches(patterns.processAbort)) {
        step.kind = Step::ProcessAbort;
    } else {
        unsupported(statement.left(80));
    }
    // Each branch above leaves exactly one step, so every statement adds one entry to steps.
    steps.append(step);
}
