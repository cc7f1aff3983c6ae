/*
 * Parses and evaluates the expressions and conditions of METHOD statements. evaluateExpression
 * runs a recursive-descent parser over the text with the run's locals. validateExpression runs the
 * same parser as a dry run without locals, so only syntax is judged and every identifier and
 * integer operation yields 0. Arithmetic is done in doubles, while %, bitwise operators and shifts
 * go through integerResult, which applyCompoundOperator shares. parseIfCondition and
 * fillComparison turn an if statement into a step that evaluateCondition later tests against a
 * local, optionally masked. decodeStringLiteral and resolveMethodText give the text shown for
 * prompts.
 */
#include "ddmethod/ddmethodexpressions.h"

#include "ddmethod/ddmethoddictionaryindex.h"
#include "ddmethod/ddmethodlimits.h"
#include "ddmethod/ddmethodpatterns.h"
#include "ddmethod/ddmethodscanning.h"

#include <QList>
#include <QRegularExpression>
#include <QStringView>

#include <cmath>
#include <limits>

namespace {

// 2^63 and 2^64 are exact in a double, unlike the 64-bit maxima, so they serve as exclusive upper
// bounds.
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Hexadecimal digits only, at least one, fitting 64 bits unsigned.
bool parseHexDigits(QStringView digits, quint64 *value)
{
    if (digits.isEmpty())
        return false;
    quint64 result = 0;
    for (const QChar c : digits) {
        const int digit = hexDigitValue(c);
        // Refusing once result exceeds max >> 4 keeps the next shift from dropping high bits.
        // Leading zeros never grow result, so "00000000000000001" still parses as 1, while 17
        // significant digits fail.
        if (digit < 0 || result > (std::numeric_limits<quint64>::max() >> 4))
            return false;
        result = (result << 4) | quint64(digit);
    }
    *value = result;
    return true;
}

// A finite, integral value in the signed 64-bit range.
bool toInt64(double value, qint64 *out)
{
    // -2^63 is allowed but 2^63 is not, since qint64 stops one below it; trunc rejects fractions
    // such as 1.5.
    if (!std::isfinite(value) || std::trunc(value) != value || value < -kTwoTo63 || value >= kTwoTo63)
        return false;
    *out = qint64(value);
    return true;
}

// The integer operators: operands must be finite, integral and in the signed 64-bit range; shifts
// take the left operand as a 64-bit pattern and give an unsigned result. *ok becomes false (and
// the result 0) for anything undefined.
double integerResult(char operation, double left, double right, bool *ok)
{
    qint64 a = 0;
    qint64 b = 0;
    if (!toInt64(left, &a) || !toInt64(right, &b)) {
        *ok = false;
        return 0;
    }
    switch (operation) {
    case '%':
        // INT64_MIN % -1 overflows in C++ just as a zero divisor is undefined, so both are
        // refused. A negative left operand keeps its sign: -7 % 3 is -1.
        if (b == 0 || (a == std::numeric_limits<qint64>::min() && b == -1))
            break;
        return double(a % b);
    case '&':
        return double(a & b);
    case '|':
        return double(a | b);
    case '^':
        return double(a ^ b);
    case '<':
    case '>':
        // A shift by a negative count or by 64 or more is undefined in C++. The left operand is
        // shifted as unsigned bits, so -1 >> 60 gives 15, not -1.
        if (b < 0 || b > 63)
            break;
        return operation == '<' ? double(quint64(a) << b) : double(quint64(a) >> b);
    default:
        break;
    }
    *ok = false;
    return 0;
}

// One evaluation of a METHOD expression. Tokens are matched in place at the current position, so
// the work stays linear in the length of the text.
class MethodExpressionParser
{
public:
    MethodExpressionParser(QStringView text, const QHash<QString, double> *locals, bool dryRun)
        : text(text)
        , locals(locals)
        , dryRun(dryRun)
    {
    }

    double run(bool *success)
    {
        double value = parseBitOr();
        skipSpace();
        // The whole text must be consumed, so "1 2" fails at the leftover "2". Any failure returns
        // 0, never a partial value.
        if (!ok || position != text.size() || !std::isfinite(value)) {
            value = 0;
            ok = false;
        }
        if (success)
            *success = ok;
        return value;
    }

private:
    // Counts one level of "(" or unary operator; too deep a text is malformed, not a stack overflow.
    class Nesting
    {
    public:
        explicit Nesting(MethodExpressionParser &parser)
            : parser(parser)
        {
            // The count rises even when the limit is already passed, and the destructor always
            // lowers it, so depth stays balanced however the parse unwinds.
            if (++parser.depth > DdMethodLimits::MaxExpressionDepth)
                parser.ok = false;
        }
        ~Nesting() { --parser.depth; }
        bool allowed() const { return parser.ok; }

    private:
        MethodExpressionParser &parser;
    };

    void skipSpace()
    {
        while (position < text.size() && text.at(position).isSpace())
            ++position;
    }

    // Compares in place at position without copying, which keeps each token test linear.
    bool startsWith(QLatin1String token) const { return text.sliced(position).startsWith(token); }

    bool consume(QLatin1String token)
    {
        skipSpace();
        if (!startsWith(token))
            return false;
        position += token.size();
        return true;
    }

    double checkedFinite(double value)
    {
        if (!std::isfinite(value))
            ok = false;
        return value;
    }

    double integerOperation(char operation, double left, double right)
    {
        // A dry run gives 0 here without touching ok, so validation accepts "1 % 0" or "1.5 & 1";
        // only a real run judges the operands.
        return dryRun ? 0 : integerResult(operation, left, right, &ok);
    }

    // One level of a bitwise operator; "||" and "&&" end their level unconsumed, so that the
    // logical operators fail instead of being read as two bitwise ones.
    double parseBitwiseLevel(char operation, double (MethodExpressionParser::*operand)())
    {
        // NUL-terminated arrays, so QLatin1String takes the length from the terminator: one
        // character and two.
        const char token[] = {operation, 0};
        const char doubled[] = {operation, operation, 0};
        const bool logicalTwin = operation == '|' || operation == '&';
        double value = (this->*operand)();
        while (ok) {
            skipSpace();
            // For "a || b", after a the "||" is seen and left in place. No level consumes it, so
            // run finds text remaining and fails instead of computing a | (|b).
            if ((logicalTwin && startsWith(QLatin1String(doubled))) || !consume(QLatin1String(token)))
                break;
            const double right = (this->*operand)();
            value = integerOperation(operation, value, right);
        }
        return value;
    }

    double parseBitOr() { return parseBitwiseLevel('|', &MethodExpressionParser::parseBitXor); }
    double parseBitXor() { return parseBitwiseLevel('^', &MethodExpressionParser::parseBitAnd); }
    double parseBitAnd() { return parseBitwiseLevel('&', &MethodExpressionParser::parseShift); }

    double parseShift()
    {
        double value = parseAdditive();
        while (ok) {
            char operation = 0;
            // Only the two-character shifts are operators; a lone "<" or ">" is left unconsumed
            // and the whole expression then fails.
            if (consume(QLatin1String("<<")))
                operation = '<';
            else if (consume(QLatin1String(">>")))
                operation = '>';
            else
                break;
            const double right = parseAdditive();
            value = integerOperation(operation, value, right);
        }
        return value;
    }

    double parseAdditive()
    {
        double value = parseMultiplicative();
        while (ok) {
            // The right operand is parsed first, then the sum is checked: 1e308 + 1e308 is
            // infinite and fails.
            if (consume(QLatin1String("+")))
                value = checkedFinite(value + parseMultiplicative());
            else if (consume(QLatin1String("-")))
                value = checkedFinite(value - parseMultiplicative());
            else
                break;
        }
        return value;
    }

    double parseMultiplicative()
    {
        double value = parseUnary();
        while (ok) {
            if (consume(QLatin1String("*"))) {
                value = checkedFinite(value * parseUnary());
            } else if (consume(QLatin1String("/"))) {
                const double divisor = parseUnary();
                // A dry run yields 0 without judging the divisor; a real run fails on zero instead
                // of giving an infinity.
                if (dryRun) {
                    value = 0;
                } else if (divisor == 0) {
                    ok = false;
                    value = 0;
                } else {
                    value = checkedFinite(value / divisor);
                }
            } else if (consume(QLatin1String("%"))) {
                const double divisor = parseUnary();
                // % is integer-only, so "7 % 2.5" fails rather than giving a fractional remainder.
                value = checkedFinite(integerOperation('%', value, divisor));
            } else {
                break;
            }
        }
        return value;
    }

    double parseUnary()
    {
        // Unary plus costs no depth and no recursion, so any number of them is cheap. Each "-" or
        // "~" recurses once and counts one nesting level, so "--5" gives 5.
        while (consume(QLatin1String("+"))) {
        }
        if (consume(QLatin1String("-"))) {
            const Nesting level(*this);
            return level.allowed() ? -parseUnary() : 0;
        }
        if (consume(QLatin1String("~"))) {
            const Nesting level(*this);
            if (!level.allowed())
                return 0;
            const double operand = parseUnary();
            if (dryRun || !ok)
                return 0;
            qint64 bits = 0;
            if (!toInt64(operand, &bits)) {
                ok = false;
                return 0;
            }
            // Complement of the signed pattern: ~5 is -6 and ~-1 is 0.
            return double(~bits);
        }
        return parsePrimary();
    }

    double parsePrimary()
    {
        // Blanks are skipped first so that the end-of-text test and the first-character test below
        // see the token itself.
        skipSpace();
        if (consume(QLatin1String("("))) {
            const Nesting level(*this);
            if (!level.allowed())
                return 0;
            const double value = parseBitOr();
            if (!consume(QLatin1String(")")))
                ok = false;
            return value;
        }
        if (position >= text.size()) {
            ok = false;
            return 0;
        }
        const QChar first = text.at(position);
        // An identifier starts with a letter or underscore; QChar::isLetter also accepts non-ASCII
        // letters.
        if (first.isLetter() || first == QLatin1Char('_'))
            return parseIdentifier();
        // A "0x" with no hex digit after it fails in parseHexDigits instead of being read as 0.
        if (first == QLatin1Char('0') && position + 1 < text.size()
            && (text.at(position + 1) == QLatin1Char('x') || text.at(position + 1) == QLatin1Char('X')))
            return parseHexadecimal();
        return parseDecimal();
    }

    double parseIdentifier()
    {
        const qsizetype start = position;
        ++position;
        while (position < text.size()) {
            const QChar c = text.at(position);
            if (!c.isLetter() && !c.isDigit() && c != QLatin1Char('_'))
                break;
            ++position;
        }
        // A dry run accepts any name; a real run fails on a name missing from locals and never
        // treats it as 0.
        if (dryRun)
            return 0;
        if (!locals) {
            ok = false;
            return 0;
        }
        const auto it = locals->constFind(text.sliced(start, position - start).toString());
        if (it == locals->cend()) {
            ok = false;
            return 0;
        }
        return it.value();
    }

    double parseHexadecimal()
    {
        position += 2;
        const qsizetype start = position;
        while (position < text.size() && hexDigitValue(text.at(position)) >= 0)
            ++position;
        quint64 value = 0;
        if (!parseHexDigits(text.sliced(start, position - start), &value)) {
            ok = false;
            return 0;
        }
        return double(value);
    }

    // digits[.digits] or .digits, then an optional exponent with at least one digit.
    double parseDecimal()
    {
        const qsizetype start = position;
        qsizetype p = position;
        // Accepts forms such as "12", "12.5", ".5", "1e3" and "2.5E-2". A bare "." fails. In "3e"
        // the e is left unconsumed, so the whole expression fails.
        while (p < text.size() && isAsciiDigit(text.at(p)))
            ++p;
        if (p > start) {
            if (p < text.size() && text.at(p) == QLatin1Char('.')) {
                ++p;
                while (p < text.size() && isAsciiDigit(text.at(p)))
                    ++p;
            }
        } else if (p + 1 < text.size() && text.at(p) == QLatin1Char('.') && isAsciiDigit(text.at(p + 1))) {
            p += 2;
            while (p < text.size() && isAsciiDigit(text.at(p)))
                ++p;
        } else {
            ok = false;
            return 0;
        }
        if (p < text.size() && (text.at(p) == QLatin1Char('e') || text.at(p) == QLatin1Char('E'))) {
            qsizetype q = p + 1;
            if (q < text.size() && (text.at(q) == QLatin1Char('+') || text.at(q) == QLatin1Char('-')))
                ++q;
            if (q < text.size() && isAsciiDigit(text.at(q))) {
                while (q < text.size() && isAsciiDigit(text.at(q)))
                    ++q;
                p = q;
            }
        }
        position = p;
        bool converted = false;
        // The slice holds only digits, a dot and an exponent, never a sign or hex prefix. A
        // literal beyond double range, such as 1e400, fails the finiteness test.
        const double value = text.sliced(start, p - start).toDouble(&converted);
        if (!converted || !std::isfinite(value)) {
            ok = false;
            return 0;
        }
        return value;
    }

    QStringView text;
    const QHash<QString, double> *locals = nullptr;
    bool dryRun = false;
    bool ok = true;
    qsizetype position = 0;
    int depth = 0;
};

// The 64-bit pattern of a local for a masked comparison: truncated toward zero, a negative value
// as its two's complement. Values outside -2^63..2^64 and non-finite ones have none.
bool bitPattern(double value, quint64 *bits)
{
    if (!std::isfinite(value))
        return false;
    // Truncation goes toward zero: -1.7 becomes -1, pattern 0xFFFFFFFFFFFFFFFF. 2^63 itself is
    // positive and becomes 0x8000000000000000.
    const double whole = std::trunc(value);
    if (whole < -kTwoTo63 || whole >= kTwoTo64)
        return false;
    *bits = whole < 0 ? quint64(qint64(whole)) : quint64(whole);
    return true;
}

// Layer by layer, the parentheses that enclose the whole text (outside quoted text), with the
// depth profile computed once: a long run of nested parentheses costs one pass, not one per layer.
QStringView withoutEnclosingParentheses(QStringView text)
{
    const qsizetype n = text.size();
    if (n < 2 || text.front() != QLatin1Char('(') || text.back() != QLatin1Char(')'))
        return text;

    // A layer encloses everything inside it when the depth never falls back to the level before
    // its "(" until its final ")", where it returns to that level.
    const QList<int> depth = enclosureDepths(text, QLatin1Char('('), QLatin1Char(')'));

    // Candidate layers: '(' at start and ')' at end, stepping inward over blanks.
    struct Layer
    {
        qsizetype start;
        qsizetype end;
    };
    QList<Layer> layers;
    qsizetype start = 0;
    qsizetype end = n - 1;
    // Example: "( (a) )" yields layers (0,6) and (2,4), blanks between them being stepped over.
    while (start < end && text.at(start) == QLatin1Char('(') && text.at(end) == QLatin1Char(')')) {
        layers.append({start, end});
        ++start;
        --end;
        while (start <= end && text.at(start).isSpace())
            ++start;
        while (end >= start && text.at(end).isSpace())
            --end;
    }

    // Smallest depth inside each layer (its last character excluded), from the innermost out.
    QList<int> minimum(layers.size());
    // Each minimum reuses the next inner layer's minimum and scans only the characters between the
    // two, so the whole table costs one pass.
    for (qsizetype k = layers.size() - 1; k >= 0; --k) {
        const Layer &layer = layers.at(k);
        int least = std::numeric_limits<int>::max();
        if (k + 1 < layers.size()) {
            const Layer &inner = layers.at(k + 1);
            least = minimum.at(k + 1);
            for (qsizetype i = layer.start; i < inner.start; ++i)
                least = qMin(least, depth.at(i));
            for (qsizetype i = inner.end; i < layer.end; ++i)
                least = qMin(least, depth.at(i));
        } else {
            for (qsizetype i = layer.start; i < layer.end; ++i)
                least = qMin(least, depth.at(i));
        }
        minimum[k] = least;
    }

    QStringView result = text;
    for (qsizetype k = 0; k < layers.size(); ++k) {
        const Layer &layer = layers.at(k);
        const int base = layer.start == 0 ? 0 : depth.at(layer.start - 1);
        // For "(a)+(b)" the depth returns to base at the ")" after a, inside the candidate, so
        // nothing is removed. The loop stops at the first failing layer, since an inner layer can
        // only be removed once the one around it is.
        if (minimum.at(k) <= base || depth.at(layer.end) != base)
            break;
        result = text.sliced(layer.start + 1, layer.end - layer.start - 1).trimmed();
    }
    return result;
}

} // namespace

double evaluateExpression(const QString &text, const QHash<QString, double> &locals, bool *ok)
{
    return MethodExpressionParser(text, &locals, false).run(ok);
}

double applyCompoundOperator(const QString &operatorText, double left, double right, bool *ok)
{
    bool fine = true;
    double value = 0;
    // Only these seven operators are known; any other, such as "*=", sets ok to false. "+=" and
    // "-=" stay in doubles; the rest follow integerResult's 64-bit rules.
    if (operatorText == QLatin1String("+="))
        value = left + right;
    else if (operatorText == QLatin1String("-="))
        value = left - right;
    else if (operatorText == QLatin1String("&="))
        value = integerResult('&', left, right, &fine);
    else if (operatorText == QLatin1String("|="))
        value = integerResult('|', left, right, &fine);
    else if (operatorText == QLatin1String("^="))
        value = integerResult('^', left, right, &fine);
    else if (operatorText == QLatin1String("<<="))
        value = integerResult('<', left, right, &fine);
    else if (operatorText == QLatin1String(">>="))
        value = integerResult('>', left, right, &fine);
    else
        fine = false;
    // A non-finite sum also fails: 1e308 += 1e308 yields 0 with ok false.
    fine = fine && std::isfinite(value);
    if (ok)
        *ok = fine;
    return fine ? value : 0;
}

bool validateExpression(const QString &text)
{
    bool ok = false;
    MethodExpressionParser(text, nullptr, true).run(&ok);
    return ok;
}

bool evaluateCondition(const DdMethodStep &step, const QHash<QString, double> &locals, bool *ok,
                       QString *error)
{
    if (error)
        error->clear();
    if (ok)
        *ok = true;
    // A constant condition such as while (1) needs no locals at all.
    if (step.constantCondition)
        return step.constantValue;
    const auto it = locals.constFind(step.targetName);
    // An unknown local fails with ok false but leaves error empty, unlike an unmaskable value,
    // which sets a message.
    if (it == locals.cend()) {
        if (ok)
            *ok = false;
        return false;
    }
    double value = it.value();
    if (step.hasMask) {
        quint64 bits = 0;
        if (!bitPattern(value, &bits)) {
            if (ok)
                *ok = false;
            if (error)
                *error = QStringLiteral("METHOD 本地变量 %1 的值无法按位比较").arg(step.targetName);
            return false;
        }
        // Example: local 6 with mask 0x4 gives 4, which is then compared with the constant as a
        // double.
        value = double(bits & step.mask);
    }
    const QString &op = step.operatorText;
    if (op == QLatin1String("=="))
        return value == step.value;
    if (op == QLatin1String("!="))
        return value != step.value;
    if (op == QLatin1String("<"))
        return value < step.value;
    if (op == QLatin1String("<="))
        return value <= step.value;
    if (op == QLatin1String(">"))
        return value > step.value;
    if (op == QLatin1String(">="))
        return value >= step.value;
    // An operator outside the six comparisons fails with ok false and no message.
    if (ok)
        *ok = false;
    return false;
}

bool parseIfCondition(const QString &statement, DdMethodStep &step)
{
    // Every if pattern starts with blanks and "if"; most statements are spared the four patterns.
    if (!QStringView(statement).trimmed().startsWith(QLatin1String("if")))
        return false;
    const DdMethodPatterns &patterns = DdMethodPatterns::instance();
    if (patterns.ifNotStatus.match(statement).hasMatch()) {
        step.kind = DdMethodStep::JumpIfResponseCodeNonZero;
        return true;
    }
    if (patterns.ifStatus.match(statement).hasMatch()) {
        step.kind = DdMethodStep::JumpIfResponseCodeZero;
        return true;
    }
    QRegularExpressionMatch match = patterns.ifMaskedComparison.match(statement);
    const bool masked = match.hasMatch();
    if (!masked) {
        match = patterns.ifComparison.match(statement);
        if (!match.hasMatch())
            return false;
    }
    step.kind = DdMethodStep::JumpIfFalse;
    // A statement that matched a comparison pattern but holds a bad mask or constant still returns
    // true, as an Unsupported step carrying the statement in its text.
    if (!fillComparison(step, match, masked)) {
        step.kind = DdMethodStep::Unsupported;
        step.text = QStringLiteral("无效的本地变量比较：%1").arg(statement);
    }
    return true;
}

bool fillComparison(DdMethodStep &step, const QRegularExpressionMatch &match, bool masked)
{
    step.targetName = match.captured(1);
    if (!masked) {
        step.operatorText = match.captured(2);
        return parseNumberLiteral(match.captured(3), &step.value);
    }
    // The mask is converted as an integer: through a double, a decimal mask above 2^53 would
    // round, and one above 2^64 - 1 would have no 64-bit value at all.
    const QString maskText = match.captured(2);
    bool maskOk = false;
    quint64 mask = 0;
    // A "0x" mask is read as hex, any other as decimal, both straight to 64 bits.
    if (maskText.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        maskOk = parseHexDigits(QStringView(maskText).sliced(2), &mask);
    else
        mask = maskText.toULongLong(&maskOk, 10);
    step.mask = mask;
    step.hasMask = true;
    step.operatorText = match.captured(3);
    const bool valueOk = parseNumberLiteral(match.captured(4), &step.value);
    // Both parts are converted even if the mask fails, so step.value is filled either way.
    return maskOk && valueOk;
}

bool parseNumberLiteral(const QString &text, double *value)
{
    const QString trimmed = text.trimmed();
    QStringView rest = trimmed;
    double sign = 1;
    if (rest.startsWith(QLatin1Char('+')) || rest.startsWith(QLatin1Char('-'))) {
        sign = rest.front() == QLatin1Char('-') ? -1 : 1;
        rest = rest.sliced(1);
    }
    double result = 0;
    if (rest.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        quint64 bits = 0;
        if (!parseHexDigits(rest.sliced(2), &bits))
            return false;
        // Hex values above 2^53 round on conversion to double.
        result = sign * double(bits);
    } else {
        bool ok = false;
        result = trimmed.toDouble(&ok);
        if (!ok || !std::isfinite(result))
            return false;
    }
    if (value)
        *value = result;
    return true;
}

QString decodeStringLiteral(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Unquoted text, a lone quote and "" all give an empty string, so an empty literal cannot be
    // told from no literal.
    if (trimmed.size() <= 1 || !trimmed.startsWith(QLatin1Char('"')) || !trimmed.endsWith(QLatin1Char('"')))
        return QString();
    QString inner = trimmed.mid(1, trimmed.size() - 2);
    inner.replace(QLatin1String("\\n"), QLatin1String("\n"));
    inner.replace(QLatin1String("\\r"), QLatin1String("\r"));
    inner.replace(QLatin1String("\\t"), QLatin1String("\t"));
    inner.replace(QLatin1String("\\\""), QLatin1String("\""));
    inner.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    // A leading |tag| made of a letter and then letters, digits, "_" or "-" is removed after
    // unescaping.
    static const QRegularExpression languageTag(QStringLiteral("^\\|[A-Za-z][A-Za-z0-9_-]*\\|"));
    const QRegularExpressionMatch tag = languageTag.match(inner);
    if (tag.hasMatch())
        inner.remove(0, tag.capturedLength());
    return inner;
}

QString resolveDictionaryString(const QString &argument, const QString &methodSource)
{
    // Builds an index of the whole source for this one argument.
    return DdMethodDictionaryIndex(methodSource).resolve(argument);
}

QString resolveMethodText(const QString &text, const std::function<QString(int)> &dictionaryString)
{
    const QString trimmed = text.trimmed();
    // Enclosing parentheses go first, so ("Done") is shown as Done.
    const QString inner = withoutEnclosingParentheses(trimmed).toString();
    const QString decoded = decodeStringLiteral(inner);
    if (!decoded.isEmpty())
        return decoded;
    if (dictionaryString) {
        static const QRegularExpression literalString(QStringLiteral("^\\s*literal_string\\s*\\(\\s*(\\d+)\\s*\\)\\s*$"));
        const QRegularExpressionMatch match = literalString.match(inner);
        bool isNumber = false;
        // A literal_string number too large for int fails toInt and falls through. An empty
        // dictionary text also falls back to the inner text as written.
        const int number = match.hasMatch() ? match.captured(1).toInt(&isNumber) : 0;
        if (isNumber) {
            const QString looked = dictionaryString(number).trimmed();
            if (!looked.isEmpty())
                return looked;
        }
    }
    return inner;
}
