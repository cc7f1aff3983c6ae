/*
 * Generates a synthetic DD device of configurable size through writer and records every generated
 * item in symbols as (kind, name, id). Generation runs in a fixed order: string table, unit
 * entries in writer.leading, variables with labels, an edit display, commands, methods, submenus
 * and the root menu, a block listing items, then five linked graphic items per chart. Variable
 * kinds cycle by index, commands alternate between read and write, and both commands and charts
 * pick variables modulo the variable count. sourceTag and fileBaseName derive names from the
 * writer's revisions.
 */
#include "tests/support/ddfiles/ddtestdevice.h"

#include "tests/support/ddfiles/ddtestbytes.h"

using namespace DdTestBytes;

namespace {

// ("var_", 3) gives "var_3".
QByteArray indexed(const char *stem, int index)
{
    return QByteArray(stem) + QByteArray::number(index);
}

} // namespace

DdTestDevice::DdTestDevice(const DdTestDeviceSize &size)
{
    writer.deviceRevision = size.deviceRevision;
    writer.ddRevision = size.ddRevision;

    // String table first, so its indexes are 0..n-1: a title, one label per variable, then
    // two option texts per enumerated variable.
    QList<int> labelString;
    // Records, for each variable, the string index its "off" text takes; only enumerated variables
    // add texts. With 3 variables, the strings are title 0, labels 1 to 3, and options 4 and 5 for
    // variable 2, so optionString is [4, 4, 4].
    QList<int> optionString;
    strings.append(QStringLiteral("Generated device"));
    for (int i = 0; i < size.variables; ++i) {
        labelString.append(int(strings.size()));
        strings.append(QStringLiteral("Variable %1").arg(i));
    }
    for (int i = 0; i < size.variables; ++i) {
        optionString.append(int(strings.size()));
        if (i % 3 == 2) {
            strings.append(QStringLiteral("Option %1 off").arg(i));
            strings.append(QStringLiteral("Option %1 on").arg(i));
        }
    }
    QList<QPair<QByteArray, QString>> runs;
    for (const QString &text : std::as_const(strings))
        runs.append({"en", text});
    writer.addStrings(runs, true);
    // The table entry and the index entry use the same kUnitCode that the non-enumerated, non-0x0A
    // variables name through unitsPattern.
    writer.leading += unitTableEntry(kUnitCode, "bar", QStringLiteral("|en|bar|zh|巴"))
        + unitIndexEntry(kUnitCode, "bar", QStringLiteral("|en|bar|zh|巴"));

    QList<quint32> variableIds;
    for (int i = 0; i < size.variables; ++i) {
        const quint32 id = kFirstVariableId + quint32(i);
        const QByteArray name = indexed("var_", i);
        variableIds.append(id);
        QByteArray attributes;
        QByteArray afterName;
        // The i % 3 test runs first, so index 11 (which also has 11 % 4 == 3) is enumerated.
        // Indexes 3 and 7 get type 0x0A, and the rest get type 0x84 with units and float
        // attributes 18 = 0 and 20 = 100 + i.
        if (i % 3 == 2) {
            attributes = typeElement(0x86, 1);
            afterName = enumerationElement(enumEntryLong(0, 1, quint32(optionString.at(i)))
                                           + enumEntryLong(1, 1, quint32(optionString.at(i) + 1)));
        } else if (i % 4 == 3) {
            attributes = typeElement(0x0A, 8);
        } else {
            attributes = typeElement(0x84, 4) + element(0x07, unitsPattern(kUnitCode)) + floatAttribute(18, 0.0f)
                + floatAttribute(20, 100.0f + float(i));
        }
        // The cross-reference marker rides inside an element; its number is one less than the string number.
        attributes += element(0x2F, crossReferenceMarker(quint32(labelString.at(i) - 1)));
        writer.addVariable(id, name, attributes, afterName);
        // The English label is the variable's string-table text, and the Chinese label is given
        // separately.
        writer.addLabel(name, strings.at(labelString.at(i)), QStringLiteral("变量 %1").arg(i));
        symbols.append({QStringLiteral("variable"), name, id});
    }

    // An edit display ends at the next entry start of a known kind, here the first command.
    QByteArray displayRefs;
    // Lists at most the first four variables.
    for (int v = 0; v < qMin(4, int(variableIds.size())); ++v)
        displayRefs += reference(0x0C, variableIds.at(v));
    writer.addNamedItem(0x04, kEditDisplayId, "edit_display", element(0x06, displayRefs));
    symbols.append({QStringLiteral("edit-display"), "edit_display", kEditDisplayId});

    QList<quint32> commandIds;
    for (int i = 0; i < size.commands; ++i) {
        const quint32 id = kFirstCommandId + quint32(i);
        const bool write = i % 2 == 1;
        const QByteArray name = indexed(write ? "write_cmd_" : "read_cmd_", i);
        // With no variables, commands use 150. Reads request 150, and writes request their
        // variable. Command numbers are 128 + i, so write_cmd_1 is command 129 on variable 1 %
        // count.
        const quint32 variable = variableIds.isEmpty() ? 150 : variableIds.at(i % variableIds.size());
        const QByteArray request = write ? reference(0x0C, variable) : reference(0x0C, 150);
        const QByteArray response = reference(0x0C, 150) + reference(0x0C, 151) + maskedReference(variable, 0x7F);
        writer.addCommand(id, name, commandNumber(quint32(128 + i)) + operation(write ? 2 : 1)
                                        + templateElement(request) + templateElement(response));
        commandIds.append(id);
        symbols.append({QStringLiteral("command"), name, id});
    }

    QList<quint32> methodIds;
    for (int i = 0; i < size.methods; ++i) {
        const quint32 id = kFirstMethodId + quint32(i);
        const QByteArray name = indexed("method_", i);
        // Each method gets the same NUL-terminated body, which sends command 128 and assigns the
        // first variable id.
        const QByteArray source = "{\n  send(" + QByteArray::number(128) + ", 0);\n  _iassign("
            + QByteArray::number(kFirstVariableId) + ", 1);\n}" + QByteArray(1, '\0');
        writer.addNamedItem(0x05, id, name, {}, element(0x03, source));
        methodIds.append(id);
        symbols.append({QStringLiteral("method"), name, id});
    }

    QList<quint32> menuIds;
    for (int i = 0; i < size.menus; ++i) {
        // kFirstMenuId is kept for the root menu, so submenus start one above it. Items are dealt
        // round-robin: with 2 menus and 5 variables, menu_0 gets variables 0, 2 and 4, and menu_1
        // gets 1 and 3.
        const quint32 id = kFirstMenuId + 1 + quint32(i);
        QList<quint32> items;
        for (int v = i; v < variableIds.size(); v += qMax(1, size.menus))
            items.append(variableIds.at(v));
        for (int c = i; c < commandIds.size(); c += qMax(1, size.menus))
            items.append(commandIds.at(c));
        if (i < methodIds.size())
            items.append(methodIds.at(i));
        const QByteArray name = indexed("menu_", i);
        writer.addMenu(id, name, items);
        writer.addLabel(name, QStringLiteral("Menu %1").arg(i), QStringLiteral("菜单 %1").arg(i));
        menuIds.append(id);
        symbols.append({QStringLiteral("menu"), name, id});
    }
    // The root lists the submenus in creation order.
    writer.addMenu(kFirstMenuId, "root_menu", menuIds);
    symbols.append({QStringLiteral("menu"), "root_menu", kFirstMenuId});

    QByteArray blockRefs;
    for (quint32 id : variableIds + commandIds + menuIds + methodIds)
        blockRefs += reference(0x0C, id);
    // The reference list is cut to 8000 bytes. Each reference takes three bytes while ids stay
    // below 16384.
    writer.addNamedItem(0x0C, kBlockId, "device_block", element(0x06, blockRefs.left(8000)));
    symbols.append({QStringLiteral("block"), "device_block", kBlockId});

    for (int i = 0; i < size.charts; ++i) {
        // Each chart takes five consecutive ids: chart, source, axis, unit relation and grid.
        // Chart 1 starts at kFirstGraphicId + 5.
        const quint32 base = kFirstGraphicId + quint32(5 * i);
        const quint32 variable = variableIds.isEmpty() ? 20000 : variableIds.at(i % variableIds.size());
        const auto graphic = [&](quint8 type, quint32 id, const QByteArray &name, const QByteArray &elements,
                                 const QString &kind) {
            DdTestItem item;
            item.typeCode = type;
            item.itemId = id;
            item.elements = elements;
            writer.addItem(item);
            symbols.append({kind, name, id});
        };
        // The chart's element 8 points to its source (base + 1), the source points to the axis
        // (base + 2) and the variable, and the unit relation ties the variable to the axis.
        graphic(21, base, indexed("chart_", i),
                element(0, stringElement("Trend")) + element(3, QByteArray::fromHex("3405"))
                    + element(7, QByteArray::fromHex("168148")) + element(8, reference(0x0C, base + 1))
                    + element(9, nameElement(indexed("chart_", i))),
                QStringLiteral("chart"));
        graphic(25, base + 1, indexed("source_", i),
                element(6, reference(23, base + 2)) + element(7, reference(0x0C, variable))
                    + element(8, nameElement(indexed("source_", i))),
                QStringLiteral("source"));
        graphic(23, base + 2, indexed("axis_", i),
                element(3, reference(0x0C, variable)) + element(7, nameElement(indexed("axis_", i))),
                QStringLiteral("axis"));
        graphic(7, base + 3, indexed("unit_rel_", i),
                element(0, reference(0x0C, variable) + reference(0x0C, base + 2)) + element(1, nameElement(indexed("unit_rel_", i))),
                QStringLiteral("unit"));
        // The grid ends with eight raw bytes outside any element.
        graphic(27, base + 4, indexed("grid_", i),
                element(0, stringElement("Grid")) + element(8, nameElement(indexed("grid_", i))) + QByteArray::fromHex("0A0B0C0D0E0F1011"),
                QStringLiteral("grid"));
    }
}

// Formats each revision as two lowercase hex digits, so device revision 1 and DD revision 10 give
// "01/0a".
QString DdTestDevice::sourceTag() const
{
    return QStringLiteral("%1/%2").arg(writer.deviceRevision, 2, 16, QLatin1Char('0')).arg(writer.ddRevision, 2, 16, QLatin1Char('0'));
}

// "01/0a" becomes "010a".
QString DdTestDevice::fileBaseName() const
{
    return sourceTag().remove(QLatin1Char('/'));
}
