#pragma once

#include <QString>

// Risk class of a command; any number outside 0..3 reads as UnknownOrIrreversible.
enum class HartWriteRisk : int {
    ReadOnly = 0,
    ConfigurationWrite = 1,
    ProcessOrCommunication = 2,
    CalibrationAdjustment = 3,
    UnknownOrIrreversible = 4,
};

// How a write is proved afterwards.
enum class HartReadbackKind : int {
    None = 0,            // no plan
    StandardCommand = 1, // a standard read command with a fixed byte map
    DdSameRevision = 2,  // a read command of the same DD revision that carries the written variables
};

// Risk class and read-back plan of one command. A fresh value is the most cautious verdict:
// unknown, modifying, high risk, unverifiable and without a plan.
struct HartCommandRiskAssessment
{
    int riskClass = int(HartWriteRisk::UnknownOrIrreversible);
    bool modifiesDevice = true;
    bool highRisk = true;
    bool verifiable = false;
    bool readbackRequired = false;
    int readbackKind = int(HartReadbackKind::None);
    int readbackCommand = -1;
    QString readbackKey;
    QString readbackBasis;
    QString explanation;

    bool hasReadbackPlan() const
    {
        return readbackKind != int(HartReadbackKind::None) && readbackCommand >= 0;
    }

    // Read-only commands may always run without asking; verified writes only when allowed.
    bool allowsUnattendedRun(bool allowVerifiedWrites) const
    {
        return riskClass == int(HartWriteRisk::ReadOnly) || (readbackRequired && allowVerifiedWrites);
    }
};
