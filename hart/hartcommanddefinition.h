#pragma once

#include "dd/ddbitfield.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One enumeration or bit-enumeration entry of a payload field.
struct HartPayloadOption
{
    int value = 0;
    QString name;   // English text of the entry
    QString text;   // Chinese text; may be empty
};

// One request or response data field of a DD-derived command.
struct HartPayloadField
{
    qint32 itemId = 0;
    QString name;
    QString labelZh;
    QString label;
    QString typeName;           // DD type name, compared without regard to case
    qint32 byteLength = 0;      // 0 or less: unknown
    QList<HartPayloadOption> options;
    bool hasMin = false;
    bool hasMax = false;
    bool hasDefault = false;
    double minValue = 0;
    double maxValue = 0;
    double defaultValue = 0;
    QString unitsText;
    QString displayFormat;
    QString editFormat;
    QList<DdBitField> bitFields;
    quint64 bitMask = 0;        // 0: the whole field
    qint32 bitShift = 0;
    qint32 byteOffset = -1;     // -1: directly behind the previous field

    // Same variable, length, type, units, option values and bit placement (write safety).
    bool matchesVariable(const HartPayloadField &other) const;
};

// One builtin or DD-derived HART command.
struct HartCommandDefinition
{
    QString id;                 // "builtin:<n>" or "dd:..."
    QString title;
    QString ddName;
    QString commandClass;
    QString kind;
    QString description;
    qint32 origin = 0;          // 0 builtin, 1 DD-derived
    qint32 commandNumber = -1;  // numbers above 255 go out as command 31
    quint32 ddItemId = 0;
    QString ddRevision;
    QString ddRequestNames;
    QString ddResponseNames;
    QList<HartPayloadField> requestFields;
    QList<HartPayloadField> responseFields;
    QString payloadHint;
    QByteArray defaultRequest;
    bool pollable = false;
    bool titleInferred = false;
    QString sourceLabel;
    bool sendable = false;
    QString sendStatus;

    // Of a write: the best read command of the same DD revision in catalogue that carries every
    // request field, or -1 (write safety).
    int findDdReadbackCommand(const QList<HartCommandDefinition> &catalogue) const;
};

HartCommandDefinition makeBuiltinCommand(const QString &id, int commandNumber, const QString &title,
                                         const QString &commandClass, const QString &kind,
                                         const QString &description, bool pollable,
                                         const QString &payloadHint, const QByteArray &defaultRequest);

// Display text of one enumeration entry.
QString payloadFieldOptionText(const HartPayloadOption &option);
// Initial text of an input for the field.
QString payloadFieldDefaultText(const HartPayloadField &field);
// A DD identifier as words: upper_range_value -> Upper Range Value.
QString humanizeDdName(const QString &name);
// Label of a field wherever it is named to the user.
QString payloadFieldLabel(const HartPayloadField &field);
