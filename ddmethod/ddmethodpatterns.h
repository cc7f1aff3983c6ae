#pragma once

#include <QRegularExpression>

// The statement patterns of the METHOD language, compiled once per process and shared by every
// parse. Internal to the METHOD parser and condition parser.
struct DdMethodPatterns
{
    QRegularExpression sendCommandTrans;
    QRegularExpression send;
    QRegularExpression delay;
    QRegularExpression acknowledge;
    QRegularExpression ifStatus;
    QRegularExpression ifNotStatus;
    QRegularExpression processAbort;
    QRegularExpression declaration;
    QRegularExpression setResponseCode;
    QRegularExpression displayResponseStatus;
    QRegularExpression ddAssign;
    QRegularExpression ddRead;
    QRegularExpression ifComparison;
    QRegularExpression ifMaskedComparison;
    QRegularExpression localAssign;
    QRegularExpression compoundAssign;
    QRegularExpression selectFromList;
    QRegularExpression getDevVarValue;
    QRegularExpression whileConstant;
    QRegularExpression whileComparison;
    QRegularExpression whileMaskedComparison;
    QRegularExpression switchStatement;
    QRegularExpression caseLabel;
    QRegularExpression defaultLabel;
    QRegularExpression breakStatement;
    QRegularExpression elseIf;

    static const DdMethodPatterns &instance();
};
