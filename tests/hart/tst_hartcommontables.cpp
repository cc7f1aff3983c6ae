/*
 * Checks the HART common-table data and its lookups: the embedded JSON resources and their layout,
 * the compiled manufacturer array, the text helpers for table entries, flag sets, units, device
 * types and manufacturers, the code-string parser, and the loader itself. Most cases read the
 * shared tables from commonTables(), which are built once from a main document plus an errata
 * document whose tables replace those with the same id. The loader cases instead call
 * loadCommonTables() or loadCommonTableList() on their own inputs, often written to a temporary
 * directory by writeFile(), so they build separate tables and never touch the shared ones.
 */
#include "hart/hartcommontables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

class TestHartCommonTables : public QObject
{
    Q_OBJECT

private:
    // Returns the full path of the new file, or an empty string when the file cannot be opened for
    // writing; callers pass the result straight to loadCommonTables().
    static QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(content);
        return path;
    }

private slots:
    void embeddedResourcesLoad()
    {
        const HartCommonTables &tables = commonTables();
        // Both calls yield the same address, so the tables are loaded once and shared by every
        // lookup helper.
        QCOMPARE(&tables, &commonTables());
        QCOMPARE(tables.deviceTypeCount, 1762);
        // The map is keyed by code, so a map as large as the row count shows that no two embedded
        // device types share a code; the loader case below shows that duplicates would still be
        // counted but would collapse in the map.
        QCOMPARE(tables.deviceTypes.size(), 1762);
        QVERIFY(tables.tableCount > 0);
        QVERIFY(tables.unitTables.contains(2));
        QVERIFY(tables.tables.contains(QStringLiteral("21")));
        QCOMPARE(tables.tableTitles.value(QStringLiteral("21")), QStringLiteral("Device Variable Classification Codes"));
    }

    void embeddedDocumentLayout()
    {
        QFile file(QStringLiteral(":/hart/common_tables_27.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonParseError error;
        // On a parse failure object() is empty, so the error check that follows is what reports a
        // broken resource.
        const QJsonObject document = QJsonDocument::fromJson(file.readAll(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(document.value("source").isString());
        QCOMPARE(document.value("revision").toString(), QStringLiteral("27.0"));
        QCOMPARE(document.value("releaseDate").toString(), QStringLiteral("2023-04-05"));
        // The document's own table count must be the number the loader stores, not a number
        // derived from the tables it read.
        QCOMPARE(document.value("tableCount").toInt(), commonTables().tableCount);

        const QJsonArray deviceTypes = document.value("deviceTypes").toArray();
        QCOMPARE(deviceTypes.size(), commonTables().deviceTypeCount);
        for (const QJsonValue &value : deviceTypes) {
            const QJsonObject type = value.toObject();
            // A default of -1 makes a missing or non-integer code fail the range check instead of
            // reading as 0.
            const int code = type.value("code").toInt(-1);
            const int company = type.value("companyCode").toInt(-1);
            QVERIFY(code >= 0 && code <= 0xFFFF);
            // The hex fields are the codes as four upper-case hex digits: 9734 gives "2606", and
            // company 17 gives "0011".
            QCOMPARE(type.value("hex").toString(), QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper());
            QCOMPARE(type.value("companyHex").toString(), QStringLiteral("%1").arg(company, 4, 16, QLatin1Char('0')).toUpper());
            QVERIFY(!type.value("description").toString().isEmpty());
            QVERIFY(type.value("company").isString());
            // A company code is either unknown (0) or one the manufacturer table names.
            if (company != 0) {
                // The failure message carries the device-type code so the row can be found; the
                // company text must also equal the manufacturer lookup's name.
                QVERIFY2(manufacturerName(quint16(company)) != QStringLiteral("未分配/未知厂商"), qPrintable(QString::number(code)));
                QCOMPARE(type.value("company").toString(), manufacturerName(quint16(company)));
            }
        }

        // Unit table 2 and the per-classification sub-tables 64 to 113, codes ascending in 0..255.
        const QJsonObject unitTables = document.value("unitTables").toObject();
        QVERIFY(unitTables.contains("2"));
        for (auto it = unitTables.constBegin(); it != unitTables.constEnd(); ++it) {
            // A key that is not a number converts to 0 and so fails the id check below.
            const int id = it.key().toInt();
            QVERIFY2(id == 2 || (id >= 64 && id <= 113), qPrintable(it.key()));
            // Starting at -1 lets code 0 come first; the strict comparison rejects duplicates and
            // descending order alike.
            int previous = -1;
            for (const QJsonValue &value : it.value().toArray()) {
                const QJsonObject unit = value.toObject();
                const int code = unit.value("code").toInt(-1);
                QVERIFY(code > previous && code <= 255);
                previous = code;
                QVERIFY(unit.value("symbol").isString() && unit.value("description").isString());
            }
        }

        // Every entry code of both documents parses, so the loader drops none of the data.
        QFile errataFile(QStringLiteral(":/hart/common_tables_27_errata.json"));
        QVERIFY(errataFile.open(QIODevice::ReadOnly));
        const QJsonObject errata = QJsonDocument::fromJson(errataFile.readAll()).object();
        QVERIFY(errata.value("source").isString());
        // Only these ids may appear in the errata document; each one found is recorded so the main
        // document's copy can be skipped below.
        const QStringList corrected{"3", "17", "81", "82", "82.1", "A-1"};
        QSet<QString> replaced;
        for (const QJsonValue &value : errata.value("tables").toArray()) {
            QVERIFY(corrected.contains(value.toObject().value("id").toString()));
            replaced.insert(value.toObject().value("id").toString());
        }
        // Main tables are checked first, then errata tables. Each loaded table must hold as many
        // entries as its JSON does, so any code string the parser rejected would show up as a
        // shorter list.
        for (const QJsonArray &list : {document.value("tables").toArray(), errata.value("tables").toArray()}) {
            for (const QJsonValue &value : list) {
                const QJsonObject table = value.toObject();
                const QString id = table.value("id").toString();
                QVERIFY(!id.isEmpty() && table.value("title").isString());
                // A main table that the errata replaced is not compared, because the loaded copy
                // comes from the errata.
                if (list != errata.value("tables").toArray() && replaced.contains(id))
                    continue;
                const QJsonArray entries = table.value("entries").toArray();
                // value() of an absent id is an empty list, so a table the loader dropped fails
                // here unless its JSON entries are empty too.
                QCOMPARE(commonTables().tables.value(id).size(), entries.size());
            }
        }
    }

    void manufacturerCodesWithinPublishedBounds()
    {
        // The published list holds every code 1-223, 249 and extended codes 0x6000-0x616B; the
        // embedded rows stay inside those bounds and carry all of 1-223.
        QSet<quint16> codes;
        // hartManufacturerNames holds hartManufacturerNameCount rows, each a code and a UTF-8
        // name.
        for (int i = 0; i < hartManufacturerNameCount; ++i) {
            const quint16 code = hartManufacturerNames[i].code;
            QVERIFY2((code >= 1 && code <= 223) || code == 249 || (code >= 0x6000 && code <= 0x616B),
                     qPrintable(QString::number(code)));
            QVERIFY(qstrlen(hartManufacturerNames[i].name) > 0);
            codes.insert(code);
        }
        // Each code from 1 to 223 must have a row; a gap fails with the missing code as its
        // message.
        for (quint16 code = 1; code <= 223; ++code)
            QVERIFY2(codes.contains(code), qPrintable(QString::number(code)));
        QVERIFY(hartManufacturerNameCount <= 586);
    }

    void entryTextCoversRanges()
    {
        // Codes 1 to 63 of the classification table are one reserved range.
        QCOMPARE(commonTableEntryText(QStringLiteral("21"), 10), QStringLiteral("Reserved"));
        // deviceVariableClassificationText appends the code in decimal and as two hex digits, for
        // example 65 becomes 0x41; a code inside the reserved range keeps that range's text.
        QCOMPARE(deviceVariableClassificationText(10), QStringLiteral("Reserved（码 10 / 0x0A）"));
        QCOMPARE(deviceVariableClassificationText(65), QStringLiteral("PRESSURE（码 65 / 0x41）"));
        // Code 200 lies in no entry. The classification text falls back to its unassigned wording,
        // while commonTableEntryText returns an empty string for the same code.
        QCOMPARE(deviceVariableClassificationText(200), QStringLiteral("未分配/保留（码 200 / 0xC8）"));
        QCOMPARE(commonTableEntryText(QStringLiteral("21"), 200), QString());
        // An unknown table id gives an empty string, not a failure.
        QCOMPARE(commonTableEntryText(QStringLiteral("no-such-table"), 1), QString());
        QCOMPARE(loopCurrentModeText(1), QStringLiteral("Enabled"));
        // Loop current mode 7 has no entry and gets the unassigned wording with no code suffix.
        QCOMPARE(loopCurrentModeText(7), QStringLiteral("未分配/保留"));
    }

    void errataReplaceCorrectedTables()
    {
        // The corrected tables live in the errata document only, so their texts prove it was read.
        QCOMPARE(commonTableEntryText(QStringLiteral("3"), 0), QStringLiteral("Linear"));
        // The errata's table 3 also covers code 250.
        QVERIFY(!commonTableEntryText(QStringLiteral("3"), 250).isEmpty());
        // Table 17 from the errata has six single-bit entries: entry i covers exactly 1 << i, that
        // is 1, 2, 4, 8, 16 and 32.
        const QList<HartCodeRangeEntry> extended = commonTables().tables.value(QStringLiteral("17"));
        QCOMPARE(extended.size(), 6);
        for (int i = 0; i < extended.size(); ++i) {
            QCOMPARE(extended.at(i).first, 1 << i);
            QCOMPARE(extended.at(i).last, 1 << i);
        }

        // A nonexistent errata path does not stop loading: the main tables still load, but table
        // 3, which only the errata supplies, is absent.
        const HartCommonTables withoutErrata = loadCommonTables(QStringLiteral(":/hart/common_tables_27.json"),
                                                                QStringLiteral(":/hart/no-errata.json"));
        QVERIFY(!withoutErrata.tables.contains(QStringLiteral("3")));
        QVERIFY(withoutErrata.tables.contains(QStringLiteral("21")));
    }

    void flagsTextListsSingleBits()
    {
        // 0x41 sets bits 0x01 and 0x40, so the texts of both single-bit entries are joined with a
        // full-width semicolon.
        QCOMPARE(commonTableFlagsText(QStringLiteral("A-1"), 0x41),
                 QStringLiteral("Primary Variable Out Of Limits；Configuration Changed"));
        // With no bits set there is nothing to list.
        QCOMPARE(commonTableFlagsText(QStringLiteral("A-1"), 0), QString());
        // Table 17's entries stop at 32, so bit 0x80 matches none of them and the result is empty.
        QCOMPARE(commonTableFlagsText(QStringLiteral("17"), 0x80), QString());
        // A range entry or code 0 is never listed, whatever the flags.
        QCOMPARE(commonTableFlagsText(QStringLiteral("21"), 0x3F), QString());
    }

    // Table -1 asks for the whole unit table 2. A code missing from a known sub-table, such as 32
    // in table 65, is looked up in table 2 instead. So is any code under an unknown table id such
    // as 4000. A code that exists only in sub-tables, like 170, resolves only under one of them,
    // and the same code means different units in tables 65 and 66. Found units read as the symbol
    // followed by the description in full-width brackets. Unfound codes get a fallback text with
    // the code in decimal.
    void unitTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("text");
        QTest::newRow("celsius") << 32 << -1 << QStringLiteral("°C（degrees Celsius）");
        QTest::newRow("unknown") << 200 << -1 << QStringLiteral("未分配单位码 200");
        QTest::newRow("pressure table lacks celsius") << 32 << 65 << QStringLiteral("°C（degrees Celsius）");
        QTest::newRow("unknown table id") << 12 << 4000 << QStringLiteral("kPa（kilopascals）");
        QTest::newRow("expanded pressure unit") << 170 << 65
                                                << QStringLiteral("cmH2O @ 4°C（centimeters of water at 4 degrees Celsius）");
        QTest::newRow("expanded code outside its table") << 170 << -1 << QStringLiteral("未分配单位码 170");
        QTest::newRow("same code, other class") << 170 << 66 << QStringLiteral("bbl (US beer)/s（US beer barrels per second）");
        QTest::newRow("no symbol") << 252 << -1 << QStringLiteral("UNKNOWN");
    }

    void unitTexts()
    {
        QFETCH(int, code);
        QFETCH(int, table);
        QFETCH(QString, text);
        // The int column is narrowed to the quint8 the helper takes.
        QCOMPARE(unitCodeText(quint8(code), table), text);
    }

    void unitLabelAndDescription()
    {
        // The label is the bare symbol and the description is the long text, without the combined
        // formatting of unitCodeText.
        QCOMPARE(unitCodeLabel(39), QStringLiteral("mA"));
        QCOMPARE(unitCodeDescription(39), QStringLiteral("milliamperes"));
        // Unlike unitCodeText, both return an empty string for an unknown code rather than a
        // fallback text, with or without a sub-table.
        QCOMPARE(unitCodeLabel(200), QString());
        QCOMPARE(unitCodeDescription(200, 65), QString());
    }

    void unitTableEntriesSortedAndBounded()
    {
        // -1 returns table 2 in code order; the loop demands strictly ascending codes, so there
        // are no duplicates either.
        const QList<HartUnitEntry> whole = unitTableEntries(-1);
        QCOMPARE(whole.size(), commonTables().unitTables.value(2).size());
        for (int i = 1; i < whole.size(); ++i)
            QVERIFY(whole.at(i - 1).code < whole.at(i).code);
        QCOMPARE(whole.first().code, quint8(1));
        // The first entry's symbol equals the label lookup for the same code.
        QCOMPARE(whole.first().symbol, unitCodeLabel(1));

        // An unknown id falls back on the whole table, a known one gives only its own units.
        QCOMPARE(unitTableEntries(4000).size(), whole.size());
        const QList<HartUnitEntry> temperature = unitTableEntries(64);
        QVERIFY(!temperature.isEmpty());
        QVERIFY(temperature.size() < whole.size());
        // Table 64 starts at code 32, the Celsius entry seen in the unit texts above.
        QCOMPARE(temperature.first().code, quint8(32));
    }

    void deviceTypes()
    {
        // Expanded type 0x0006 is unknown, so the 8-bit pair forms 0x2606.
        QCOMPARE(deviceTypeName(0x26, 0x06), lookupDeviceType(0x2606).description);
        // The combined code is a known entry whose company code is the manufacturer byte, 0x26.
        QVERIFY(lookupDeviceType(0x2606).found);
        QCOMPARE(lookupDeviceType(0x2606).companyCode, quint16(0x26));
        // deviceTypeText shows the type number as passed, 0x0006 and 6, not the combined 0x2606.
        QCOMPARE(deviceTypeText(0x26, 0x06),
                 QStringLiteral("%1（0x0006 / 6）").arg(lookupDeviceType(0x2606).description));
        // A 16-bit type of another manufacturer stands when either number exceeds 8 bits.
        QCOMPARE(deviceTypeName(0x26, 0x0A01), lookupDeviceType(0x0A01).description);
        // Neither 0x0007 alone nor the combined 0x2607 has an entry, so the unknown wording is
        // returned.
        QCOMPARE(deviceTypeName(0x26, 0x07), QStringLiteral("未知设备类型"));
        // An unknown type is still shown in hex and decimal, here 0xFFFF and 65535.
        QCOMPARE(deviceTypeText(0x6000, 0xFFFF), QStringLiteral("未知设备类型（0xFFFF / 65535）"));
        // A miss returns a default entry: found is false, the code is 0 and the description is
        // empty.
        const HartDeviceTypeEntry missing = lookupDeviceType(0x0007);
        QVERIFY(!missing.found);
        QCOMPARE(missing.code, quint16(0));
        QVERIFY(missing.description.isEmpty());
    }

    void manufacturers()
    {
        // Code 0 and codes in the 224-239 block, such as 230, have wordings of their own, distinct
        // from the unknown fallback used for 250 and 0xFFFF.
        QCOMPARE(manufacturerName(0), QStringLiteral("未分配（不得使用）"));
        QCOMPARE(manufacturerName(230), QStringLiteral("厂商扩展码（非独立厂商）"));
        QCOMPARE(manufacturerName(250), QStringLiteral("未分配/未知厂商"));
        QCOMPARE(manufacturerName(0x26), QStringLiteral("Rosemount"));
        QCOMPARE(manufacturerName(0xFFFF), QStringLiteral("未分配/未知厂商"));
        // manufacturerText appends the code as four hex digits and in decimal, so 0x11 gives
        // 0x0011 and 17.
        QCOMPARE(manufacturerText(0x11), QStringLiteral("Endress & Hauser（0x0011 / 17）"));
        QCOMPARE(manufacturerText(0x6000), QStringLiteral("%1（0x6000 / 24576）").arg(manufacturerName(0x6000)));
        // An extended code from the 0x6000 block resolves to a named manufacturer, not to the
        // fallback.
        QVERIFY(manufacturerName(0x6000) != QStringLiteral("未分配/未知厂商"));
    }

    void manufacturerTableInvariants()
    {
        // The binary search relies on ascending unique codes; 0 and 224-239 are never rows.
        QVERIFY(hartManufacturerNameCount > 0);
        for (int i = 0; i < hartManufacturerNameCount; ++i) {
            const quint16 code = hartManufacturerNames[i].code;
            QVERIFY(code != 0);
            QVERIFY(code < 224 || code > 239);
            if (i > 0)
                QVERIFY(hartManufacturerNames[i - 1].code < code);
            // Looking up each row's own code returns that row's name, so the search reaches every
            // row.
            QCOMPARE(manufacturerName(code), QString::fromUtf8(hartManufacturerNames[i].name));
        }
    }

    void parseCode_data()
    {
        // Accepted forms are a decimal number or a 0x/0X hex number, with surrounding blanks
        // trimmed. A sign, an inner blank, hex without the prefix, a bare prefix, empty text, or a
        // value beyond 32 bits is rejected, and rejected rows expect 0 as the value.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<uint>("value");
        QTest::newRow("decimal") << QStringLiteral("21") << true << 21u;
        QTest::newRow("blanks") << QStringLiteral(" 21 ") << true << 21u;
        QTest::newRow("hex") << QStringLiteral("0x001") << true << 1u;
        QTest::newRow("upper prefix") << QStringLiteral("0X1F") << true << 31u;
        QTest::newRow("hex without prefix") << QStringLiteral("1F") << false << 0u;
        QTest::newRow("prefix only") << QStringLiteral("0x") << false << 0u;
        QTest::newRow("empty") << QString() << false << 0u;
        QTest::newRow("sign") << QStringLiteral("+5") << false << 0u;
        QTest::newRow("inner blank") << QStringLiteral("1 2") << false << 0u;
        QTest::newRow("too large") << QStringLiteral("0x100000000") << false << 0u;
    }

    void parseCode()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(uint, value);
        // Starting at 0 means a rejected row passes only if parsed still reads 0 afterwards.
        uint parsed = 0;
        QCOMPARE(parseCommonTableCode(text, &parsed), ok);
        QCOMPARE(parsed, value);
    }

    void tableListParsing()
    {
        // The first table with id "9" is followed by a nameless table and then by a second table
        // with id "9". Its entries mix hyphen and en-dash ranges, hex bounds, a backwards range,
        // and two codes that cannot be parsed.
        const QJsonObject document = QJsonDocument::fromJson(R"({"tables":[
            {"id":"9","title":"Old","entries":[{"code":"1","text":"old"}]},
            {"id":"","title":"Nameless","entries":[{"code":"1","text":"x"}]},
            {"id":"9","title":"New","entries":[
                {"code":"0-3","text":"range"},
                {"code":"1–63","text":"en dash"},
                {"code":"0x10-0x1F","text":"hex range"},
                {"code":"5-2","text":"backwards"},
                {"code":"1F","text":"skipped"},
                {"code":"2-x","text":"skipped"},
                {"code":"0X1F","text":"thirty-one"}]}]})").object();
        HartCommonTables tables;
        loadCommonTableList(document, tables);
        // One table remains: the one with the empty id is skipped and the duplicate id keeps a
        // single table.
        QCOMPARE(tables.tables.size(), 1);
        // The later table with the duplicate id wins, title and all.
        QCOMPARE(tables.tableTitles.value(QStringLiteral("9")), QStringLiteral("New"));
        const QList<HartCodeRangeEntry> entries = tables.tables.value(QStringLiteral("9"));
        // Seven entries were given; the two with unparsable codes, "1F" and "2-x", are dropped,
        // which leaves five in their original order.
        QCOMPARE(entries.size(), 5);
        QCOMPARE(entries.at(0).last, 3);
        QCOMPARE(entries.at(1).first, 1);
        QCOMPARE(entries.at(1).last, 63);
        QCOMPARE(entries.at(2).first, 16);
        QCOMPARE(entries.at(2).last, 31);
        // "5-2" is stored as written, first 5 and last 2, neither swapped nor rejected.
        QCOMPARE(entries.at(3).first, 5);
        QCOMPARE(entries.at(3).last, 2);
        // The upper-case prefix is accepted, so "0X1F" is stored with first 31.
        QCOMPARE(entries.at(4).first, 31);
        QCOMPARE(entries.at(4).text, QStringLiteral("thirty-one"));
    }

    void loaderToleratesBrokenDocuments()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The errata replaces table 3 with a single entry for code 250.
        const QString errata = writeFile(dir, QStringLiteral("errata.json"),
                                         R"({"tables":[{"id":"3","title":"T","entries":[{"code":"250","text":"fixed"}]}]})");

        // With the main file missing nothing loads, not even the errata, and both counts stay 0.
        const HartCommonTables missing = loadCommonTables(dir.filePath(QStringLiteral("none.json")), errata);
        QVERIFY(missing.tables.isEmpty());
        QCOMPARE(missing.tableCount, 0);
        QCOMPARE(missing.deviceTypeCount, 0);

        // Unparsable tables read as an empty document; the errata still apply.
        const HartCommonTables broken = loadCommonTables(writeFile(dir, QStringLiteral("broken.json"), "{ not json"), errata);
        QCOMPARE(broken.tableCount, 0);
        QCOMPARE(broken.tables.value(QStringLiteral("3")).size(), 1);

        const QString main = writeFile(dir, QStringLiteral("main.json"), R"({
            "tableCount": 85,
            "deviceTypes":[
                {"code":4660,"companyCode":18,"description":"first","company":"A"},
                {"code":4660,"companyCode":19,"description":"second","company":"B"},
                {"code":70000,"companyCode":65537,"description":"wrapped","company":"C"}],
            "unitTables":{"2":[{"code":1,"symbol":"a","description":"x"},{"code":1,"symbol":"b","description":"y"}],
                          "x7":[{"code":1,"symbol":"c","description":"z"}]},
            "tables":[{"id":"3","title":"Main","entries":[{"code":"0","text":"main"}]}]})");
        const HartCommonTables loaded = loadCommonTables(main, errata);
        // tableCount is taken from the document as written, 85, although the document holds one
        // table.
        QCOMPARE(loaded.tableCount, 85);
        // deviceTypeCount counts all three rows, while the map keeps only the first of the two
        // rows with code 4660.
        QCOMPARE(loaded.deviceTypeCount, 3);
        QCOMPARE(loaded.deviceTypes.value(4660).description, QStringLiteral("first"));
        // Codes are truncated to 16 bits.
        QCOMPARE(loaded.deviceTypes.value(quint16(70000)).companyCode, quint16(1));
        // 70000 wraps to 4464 and company 65537 to 1. Of the unit tables only "2" survives,
        // because the key "x7" is not a number.
        QCOMPARE(loaded.unitTables.size(), 1);
        // Within table 2 the later row for code 1 wins, so the stored symbol is "b"; each entry
        // maps a code to a symbol and description pair.
        QCOMPARE(loaded.unitTables.value(2).value(1).first, QStringLiteral("b"));
        // The errata's table 3 replaces the main one, title and entries alike.
        QCOMPARE(loaded.tableTitles.value(QStringLiteral("3")), QStringLiteral("T"));
        QCOMPARE(loaded.tables.value(QStringLiteral("3")).first().text, QStringLiteral("fixed"));
    }
};

QTEST_GUILESS_MAIN(TestHartCommonTables)
#include "tst_hartcommontables.moc"
