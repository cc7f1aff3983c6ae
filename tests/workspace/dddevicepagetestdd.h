#pragma once

#include "tests/support/ddfiles/ddtestbytes.h"
#include "tests/support/ddfiles/ddtestfilewriter.h"

#include <QString>

// A small DD of revision 03/01 for the DD device page tests. Its header identity equals the
// command 0 identity HartFieldDevice serves by default (manufacturer 0x6042, device type 0xE2A7,
// device revision 3), so a page on a session with that device binds it. Commands: 12 and 13 read
// the message and tag/descriptor/date, 17 and 18 write them (read back by 12 and 13), 130 is a
// vendor read the device does not implement, 140 a vendor write with enumerated and bit-packed
// request fields. Menus: root_menu > identity_menu (variables, commands, a METHOD) and info_menu.
namespace DdDevicePageTestDd {

using namespace DdTestBytes;

inline constexpr quint32 kTag = 0x10000;
inline constexpr quint32 kDescriptor = 0x10001;
inline constexpr quint32 kDate = 0x10002;
inline constexpr quint32 kMessage = 0x10003;
inline constexpr quint32 kPv = 0x10004;
inline constexpr quint32 kMode = 0x10005;
inline constexpr quint32 kFlags = 0x10006;

inline DdTestFileWriter writer()
{
    DdTestFileWriter w;
    w.manufacturer = 0x6042;
    w.deviceType = 0xE2A7;
    w.deviceRevision = 0x03;
    w.ddRevision = 0x01;
    // String numbers: 0 title, 1/2 the options of "loop_mode".
    w.addStrings({{"en", QStringLiteral("Test device")},
                  {"en", QStringLiteral("Manual")},
                  {"en", QStringLiteral("Automatic")}},
                 true);
    w.leading += unitTableEntry(7, "bar", QStringLiteral("|en|bar|zh|巴"))
        + unitIndexEntry(7, "bar", QStringLiteral("|en|bar|zh|巴"));
    w.addVariable(kTag, "tag", typeElement(0x0A, 8));
    w.addVariable(kDescriptor, "descriptor", typeElement(0x0A, 16));
    w.addVariable(kDate, "date", typeElement(0x0E, 3));
    w.addVariable(kMessage, "message", typeElement(0x0A, 32));
    w.addVariable(kPv, "pressure_value",
                  typeElement(0x84, 4) + element(0x07, unitsPattern(7)) + floatAttribute(20, 250.0f));
    w.addVariable(kMode, "loop_mode", typeElement(0x86, 1),
                  enumerationElement(enumEntryLong(0, 1, 1) + enumEntryLong(1, 1, 2)));
    w.addVariable(kFlags, "alarm_flags", typeElement(0x83, 1));
    w.addLabel("tag", QStringLiteral("Tag"), QStringLiteral("位号"));
    w.addLabel("pressure_value", QStringLiteral("Pressure"), QStringLiteral("压力值"));

    const QByteArray status = reference(0x0C, 150) + reference(0x0C, 151);
    const QByteArray statusOnly = reference(0x0C, 150);
    const QByteArray identity = reference(0x0C, kTag) + reference(0x0C, kDescriptor) + reference(0x0C, kDate);
    const QByteArray message = reference(0x0C, kMessage);
    w.addCommand(0x20000, "read_message",
                 commandNumber(12) + operation(1) + templateElement(statusOnly) + templateElement(status + message));
    w.addCommand(0x20001, "read_tag_descriptor_date",
                 commandNumber(13) + operation(1) + templateElement(statusOnly) + templateElement(status + identity));
    w.addCommand(0x20002, "write_message",
                 commandNumber(17) + operation(2) + templateElement(message) + templateElement(status + message));
    w.addCommand(0x20003, "write_tag_descriptor_date",
                 commandNumber(18) + operation(2) + templateElement(identity) + templateElement(status + identity));
    w.addCommand(0x20004, "read_pressure_status",
                 commandNumber(130) + operation(1) + templateElement(statusOnly)
                     + templateElement(status + reference(0x0C, kPv) + reference(0x0C, kMode) + reference(0x0C, kFlags)));
    w.addCommand(0x20005, "write_loop_mode",
                 commandNumber(140) + operation(2) + templateElement(reference(0x0C, kMode) + maskedReference(kFlags, 0x30))
                     + templateElement(status + reference(0x0C, kMode)));

    w.addNamedItem(0x05, 0x40000, "write_identity_method", {},
                   element(0x03, QByteArray("{\n  send(18, 0);\n}") + QByteArray(1, '\0')));
    w.addNamedItem(0x05, 0x40001, "read_identity_method", {},
                   element(0x03, QByteArray("{\n  send(13, 0);\n}") + QByteArray(1, '\0')));
    w.addMenu(0x30001, "identity_menu", {kTag, kDescriptor, kDate, 0x20001, 0x20003, 0x40000, 0x40001});
    w.addMenu(0x30002, "info_menu", {kMessage, kPv, 0x20000, 0x20004});
    w.addMenu(0x30000, "root_menu", {0x30001, 0x30002});
    return w;
}

} // namespace DdDevicePageTestDd
