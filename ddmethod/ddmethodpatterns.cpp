/*
 * Builds every statement pattern once and hands all callers the same compiled set through
 * instance(). Most patterns are anchored at both ends, so a statement matches only when the whole
 * text has that shape; send, DELAY and process_abort are anchored only at the start. Capture
 * groups hold the pieces the parser reads out, such as command number, variable id, operator and
 * constant. The operator and constant fragments are spliced into the if, while and case patterns
 * by macros that are undefined after build, so they stay local to this file.
 */
#include "ddmethod/ddmethodpatterns.h"

namespace {

// No pattern options are set, so matching is case-sensitive and "." does not cross newlines, which
// is why several bodies use [\s\S] instead.
QRegularExpression pattern(const char *text)
{
    return QRegularExpression(QString::fromLatin1(text));
}

// Comparison operator and constant as the if and while clauses write them.
#define DD_METHOD_OPERATOR "(==|!=|<=|>=|<|>)"
// Optional sign, then either hex or a decimal with an optional fraction: -0x1F, 42 and 3.5 match,
// but exponent forms such as 1e5 do not.
#define DD_METHOD_CONSTANT "([-+]?(?:0x[0-9a-fA-F]+|\\d+(?:\\.\\d+)?))"

DdMethodPatterns build()
{
    DdMethodPatterns p;
    // A decimal command number and one transaction argument, decimal or 0x hex; nothing may follow
    // the closing parenthesis.
    p.sendCommandTrans = pattern("^\\s*send_command_trans\\s*\\(\\s*(\\d+)\\s*,\\s*(0x[0-9a-fA-F]+|\\d+)\\s*\\)\\s*$");
    // Only the first number is captured and checked; whatever follows it in the call is not
    // matched.
    p.send = pattern("^\\s*send\\s*\\(\\s*(\\d+)");
    p.delay = pattern("^\\s*DELAY(?:_TIME)?\\s*\\(\\s*(\\d+)");
    p.acknowledge = pattern("^\\s*(?:ACKNOWLEDGE|acknowledge)\\s*\\((.*)\\)\\s*$");
    p.ifStatus = pattern("^\\s*if\\s*\\(\\s*status\\s*\\[\\s*0\\s*\\]\\s*\\)\\s*$");
    p.ifNotStatus = pattern("^\\s*if\\s*\\(\\s*!\\s*status\\s*\\[\\s*0\\s*\\]\\s*\\)\\s*$");
    p.processAbort = pattern("^\\s*process_abort\\s*\\(");
    p.declaration = pattern("^\\s*(?:char|short|int|long|float|double|unsigned|signed|bool)\\s+[A-Za-z_]\\w*"
                            "(?:\\s*\\[\\s*\\d+\\s*\\])?(?:\\s*=\\s*[-+]?\\d+(?:\\.\\d+)?)?\\s*$");
    p.setResponseCode = pattern("^\\s*_set_(?:xmtr_)?(?:all_resp_code|device_status)\\s*\\([^;]*\\)\\s*$");
    p.displayResponseStatus = pattern("^\\s*display_response_status\\s*\\(\\s*\\d+\\s*,\\s*status\\s*\\[\\s*0\\s*\\]\\s*\\)\\s*$");
    // Group 1 is i or f, group 2 the variable id, and group 3 runs greedily to the last closing
    // parenthesis, so the value text may itself contain parentheses and commas.
    p.ddAssign = pattern("^\\s*_([if])assign\\s*\\(\\s*(\\d+)\\s*,\\s*([\\s\\S]+)\\s*\\)\\s*$");
    p.ddRead = pattern("^\\s*([A-Za-z_]\\w*)\\s*=\\s*_([if])var_value\\s*\\(\\s*(\\d+)\\s*\\)\\s*$");
    p.ifComparison = pattern("^\\s*if\\s*\\(\\s*([A-Za-z_]\\w*)\\s*" DD_METHOD_OPERATOR "\\s*" DD_METHOD_CONSTANT "\\s*\\)\\s*$");
    p.ifMaskedComparison = pattern("^\\s*if\\s*\\(\\s*\\(\\s*([A-Za-z_]\\w*)\\s*&\\s*(0x[0-9a-fA-F]+|\\d+)\\s*\\)\\s*"
                                   DD_METHOD_OPERATOR "\\s*" DD_METHOD_CONSTANT "\\s*\\)\\s*$");
    // Also matches ddRead and SELECT_FROM_LIST lines, so the order in which a caller tries the
    // patterns decides which one wins.
    p.localAssign = pattern("^\\s*([A-Za-z_]\\w*)\\s*=\\s*([\\s\\S]+)\\s*$");
    p.compoundAssign = pattern("^\\s*([A-Za-z_]\\w*)\\s*(\\+=|-=|&=|\\|=|\\^=|<<=|>>=)\\s*([\\s\\S]+)\\s*$");
    p.selectFromList = pattern("^\\s*([A-Za-z_]\\w*)\\s*=\\s*SELECT_FROM_LIST\\s*\\((.*)\\)\\s*$");
    p.getDevVarValue = pattern("^\\s*_get_dev_var_value\\s*\\((.*)\\)\\s*$");
    p.whileConstant = pattern("^\\s*while\\s*\\(\\s*([-+]?\\d+)\\s*\\)\\s*$");
    p.whileComparison = pattern("^\\s*while\\s*\\(\\s*([A-Za-z_]\\w*)\\s*" DD_METHOD_OPERATOR "\\s*" DD_METHOD_CONSTANT "\\s*\\)\\s*$");
    p.whileMaskedComparison = pattern("^\\s*while\\s*\\(\\s*\\(\\s*([A-Za-z_]\\w*)\\s*&\\s*(0x[0-9a-fA-F]+|\\d+)\\s*\\)\\s*"
                                      DD_METHOD_OPERATOR "\\s*" DD_METHOD_CONSTANT "\\s*\\)\\s*$");
    p.switchStatement = pattern("^\\s*switch\\s*\\(\\s*([A-Za-z_]\\w*)\\s*\\)\\s*$");
    p.caseLabel = pattern("^\\s*case\\s+" DD_METHOD_CONSTANT "\\s*$");
    p.defaultLabel = pattern("^\\s*default\\s*$");
    p.breakStatement = pattern("^\\s*break\\s*$");
    // Group 1 is the text from "if" onward, which has the shape the if patterns match.
    p.elseIf = pattern("^\\s*else\\s+(if[\\s\\S]+)\\s*$");
    return p;
}

#undef DD_METHOD_OPERATOR
#undef DD_METHOD_CONSTANT

} // namespace

const DdMethodPatterns &DdMethodPatterns::instance()
{
    // A function-local static is built on the first call only, even under concurrent first calls
    // as C++ guarantees, so every parse shares one compilation.
    static const DdMethodPatterns patterns = build();
    return patterns;
}
