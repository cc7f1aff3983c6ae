#pragma once

#include <QtGlobal>

// How far one METHOD may go: the parser, the expression code and the interpreter each enforce
// their share.
struct DdMethodLimits
{
    // Hostile METHOD text must be refused or stopped, never hang the GUI thread or overflow the stack.
    static constexpr int MaxSourceCharacters = 1048576;
    static constexpr int MaxBlockDepth = 64;
    static constexpr int MaxExpressionDepth = 256;
    static constexpr int MaxLoopRepeats = 4096;
    static constexpr int MaxExecutedSteps = 500000;
    // Characters of expression and option text one run may work through: the step limit alone
    // would let a loop evaluate a megabyte-long expression half a million times.
    static constexpr qint64 MaxEvaluatedCharacters = 64LL * 1024 * 1024;
    static constexpr qint64 MaxDelayMs = 2147483647;
};
