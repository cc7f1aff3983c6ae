/*
 * Builds DD catalogue records by hand for the command-definition tests: a variable, a command
 * object and a command template, each stamped with one source string, plus a starting catalogue.
 * The command object and its template both carry the parse status "fm8 template parsed", so
 * records built here look parsed unless a test overwrites that field. ddTestCatalog seeds the two
 * response status variables under kResponseCodeId and kDeviceStatusId, which tests list first in
 * their response item lists, as in {1, 2, 10}.
 */
#pragma once

#include "dd/ddcatalog.h"
#include "tests/dd/ddcatalogtestaccess.h"

#include <QList>
#include <QString>

// Records for catalogues that the DD command tests build by hand.

inline const QString kTestSource = QStringLiteral("01/03");
inline constexpr quint32 kResponseCodeId = 1;
inline constexpr quint32 kDeviceStatusId = 2;

inline DdObject ddTestVariable(quint32 itemId, const QString &name, const QString &typeName, int sizeBytes,
                               const QString &source = kTestSource)
{
    DdObject object;
    object.kind = QStringLiteral("variable");
    object.itemId = itemId;
    object.name = name;
    object.typeName = typeName;
    object.sizeBytes = sizeBytes;
    object.source = source;
    return object;
}

inline DdObject ddTestCommandObject(quint32 itemId, const QString &name, int commandNumber, const QString &accessKind,
                                    const QString &source = kTestSource)
{
    DdObject object;
    object.kind = QStringLiteral("command");
    object.itemId = itemId;
    object.name = name;
    object.commandNumber = commandNumber;
    object.accessKind = accessKind;
    // Same status text as ddTestTemplate's; sendVerdict shows that an upper-case variant of it is
    // not taken as parsed.
    object.commandParseStatus = QStringLiteral("fm8 template parsed");
    object.source = source;
    return object;
}

inline DdCommand ddTestTemplate(quint32 itemId, int commandNumber, const QList<quint32> &requestIds,
                                const QList<quint32> &responseIds, const QString &source = kTestSource)
{
    DdCommand command;
    command.itemId = itemId;
    command.commandNumber = commandNumber;
    command.source = source;
    command.requestItemIds = requestIds;
    command.responseItemIds = responseIds;
    command.parseStatus = QStringLiteral("fm8 template parsed");
    return command;
}

// A catalogue holding the two status items of every response, so templates can list them.
inline DdCatalog ddTestCatalog(const QString &source = kTestSource)
{
    DdCatalog catalog;
    // Both status items are one-byte variables of the caller's source; definitionMembers shows
    // that listing ids 1 and 2 in a response yields no response fields for them.
    DdCatalogTestAccess::objects(catalog) << ddTestVariable(kResponseCodeId, QStringLiteral("response_code"),
                                                            QStringLiteral("ENUMERATED"), 1, source)
                                          << ddTestVariable(kDeviceStatusId, QStringLiteral("device_status"),
                                                            QStringLiteral("BIT_ENUMERATED"), 1, source);
    return catalog;
}
