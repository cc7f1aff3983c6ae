#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One executable step of the flat list a METHOD parses into. The parser, the expression code and
// the interpreter share it; the interpreter calls it DdMethodInterpreter::Step.
struct DdMethodStep
{
    enum Kind {
        Nop = 0,
        AssignDdVariable = 1,
        ReadDdVariable = 2,
        AssignLocal = 3,
        CompoundAssignLocal = 4,
        SelectFromList = 5,
        InputDdVariable = 6,
        SendCommand = 7,
        Delay = 8,
        Acknowledge = 9,
        JumpIfResponseCodeZero = 10,
        JumpIfResponseCodeNonZero = 11,
        JumpIfFalse = 12,
        LoopCondition = 13,
        SwitchDispatch = 14,
        Jump = 15,
        ProcessAbort = 16,
        Unsupported = 17,
    };

    int kind = Nop;
    int commandNumber = -1;
    int intArgument = 0;            // Delay: seconds
    QByteArray transactionPayload;  // send_command_trans: the one request byte
    bool isTransaction = false;
    quint32 ddVariableId = 0;
    double value = 0;               // comparison constant; second argument of _get_dev_var_value
    int jumpTarget = -1;
    quint64 mask = 0;
    bool hasMask = false;
    bool constantCondition = false; // while (N)
    bool constantValue = false;
    QString targetName;
    QString operatorText;
    QString expression;
    QString optionsText;
    QString text;                   // prompt, acknowledgement, "integer"/"float" or the refusal
    QString source;                 // the statement as split
    QList<double> caseValues;
    QList<int> caseTargets;
    int defaultTarget = -1;
};
