#pragma once

#include "hart/hartcommanddefinition.h"
#include "hart/hartcommandriskassessment.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Write safety: every command is classified before it is sent, and a write is proved only by
// an independent read-back compared byte for byte with what was written. An acknowledgement
// alone never counts as proof.

struct HartReadbackVerdict
{
    bool verified = false;
    QString message;
};

// Bytes of a standard write compared with bytes of its standard read-back response.
struct HartReadbackByteSpan
{
    int writeOffset = 0;
    int readOffset = 0;
    int length = 0;
};

// catalogue: the definitions the calling page offers.
HartCommandRiskAssessment assessCommandRisk(const HartCommandDefinition &command,
                                            const QList<HartCommandDefinition> &catalogue);
// The read-back to send, or an empty definition (commandNumber -1) when none can be built.
HartCommandDefinition planReadback(const HartCommandRiskAssessment &assessment,
                                   const HartCommandDefinition &writeCommand,
                                   const QList<HartCommandDefinition> &catalogue);
// writtenPayload: the request data sent; readbackPayload: the read-back data after its status bytes.
HartReadbackVerdict verifyReadback(const HartCommandRiskAssessment &assessment,
                                   const HartCommandDefinition &writeCommand, const QByteArray &writtenPayload,
                                   const HartCommandDefinition &readbackCommand, const QByteArray &readbackPayload);
HartCommandRiskAssessment summarizeSequenceRisk(const QList<HartCommandRiskAssessment> &assessments);
QString riskClassText(int riskClass);
QStringList requestFieldLines(const HartCommandDefinition &command, const QByteArray &payload);

// The byte map of a standard configuration write; empty for any other command.
QList<HartReadbackByteSpan> standardReadbackSpans(int writeCommand);

// HartCommandDefinition::findDdReadbackCommand and HartPayloadField::matchesVariable are
// defined with these functions.
bool sameOptionValues(const HartPayloadField &a, const HartPayloadField &b);
// The bytes of field `index` inside payload (bit fields isolated and shifted down); found tells
// whether the payload holds them. Never reads outside the payload.
QByteArray extractFieldBytes(const QList<HartPayloadField> &fields, int index, const QByteArray &payload,
                             bool *found = nullptr);
bool sameDdDeviceKey(const QString &a, const QString &b);
