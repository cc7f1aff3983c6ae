/*
 * Tests the semantic vocabulary table and the standard HART command title lookup. tableShape
 * checks the table's size, its first and last entries and the rules that hold across rows: unique
 * keys, normalised phrases, and every covered key listed further down. everyEntryAsListed pins the
 * whole table and every title through SHA-256 digests, so any change in text, order or separators
 * fails it. The private scan helper repeats the title guesser's phrase matching over
 * semanticVocabulary(), and scanResults checks the labels it produces. The standardTitles tests
 * pin some known and unknown command numbers and the total of 41 titles.
 */
#include "hart/hartsemanticvocabulary.h"

#include <QCryptographicHash>
#include <QSet>
#include <QtTest>

class TestHartSemanticVocabulary : public QObject
{
    Q_OBJECT

private:
    // The title guesser's scan over already normalised words: whole-phrase matches in table
    // order, covered keys skipped, at most four distinct labels.
    static QString scan(const QString &words)
    {
        // Padding both ends with a space lets each phrase be matched as whole words. For example,
        // "pv damping" becomes " pv damping ", so the phrase "pv" matches as " pv " but would not
        // match inside a longer word.
        const QString text = QLatin1Char(' ') + words.simplified() + QLatin1Char(' ');
        QSet<QString> covered;
        QStringList labels;
        for (const SemanticConcept &entry : semanticVocabulary()) {
            // A key that an earlier matched entry lists in covers is skipped even when its own
            // phrases occur. This is why "pv damping" yields only the compound label in
            // scanResults_data.
            if (covered.contains(entry.key))
                continue;
            bool matched = false;
            for (const QString &phrase : entry.phrases) {
                const QString p = phrase.toLower().simplified();
                // An input that is empty after simplification never matches anything, so the
                // result for it is an empty string.
                if (!p.isEmpty() && !words.simplified().isEmpty()
                    && text.contains(QLatin1Char(' ') + p + QLatin1Char(' '))) {
                    matched = true;
                    break;
                }
            }
            if (!matched)
                continue;
            // Labels are deduplicated and capped at four. Keys are still marked as covered after
            // the cap is reached, because that step sits outside this condition.
            if (!labels.contains(entry.label) && labels.size() < 4)
                labels.append(entry.label);
            covered.insert(entry.key);
            for (const QString &key : entry.covers)
                covered.insert(key);
        }
        // The labels are joined with the ideographic enumeration comma. No labels gives an empty
        // string.
        return labels.join(QStringLiteral("、"));
    }

private slots:
    void tableShape()
    {
        const QList<SemanticConcept> &vocabulary = semanticVocabulary();
        // Equal addresses show that semanticVocabulary() hands back a reference to one shared list
        // on every call, not a new list.
        QCOMPARE(&vocabulary, &semanticVocabulary());
        QCOMPARE(vocabulary.size(), 108);
        QCOMPARE(vocabulary.first().key, QStringLiteral("dynamic_loop_current"));
        QCOMPARE(vocabulary.first().label, QStringLiteral("动态变量与回路电流"));
        QCOMPARE(vocabulary.last().key, QStringLiteral("time"));
        QCOMPARE(vocabulary.last().label, QStringLiteral("时间"));
        QCOMPARE(vocabulary.at(13).phrases, QStringList{QStringLiteral("input signal range")});
        QCOMPARE(vocabulary.at(43).phrases, QStringList{QStringLiteral("current")});
        QCOMPARE(vocabulary.at(7).covers,
                 (QStringList{QStringLiteral("loop_current"), QStringLiteral("current_output"), QStringLiteral("current"),
                              QStringLiteral("mode")}));

        // Keys are unique, phrases normalised, and every covered key sits further down.
        QHash<QString, int> position;
        // position keeps the first index of each key. A second occurrence of a key fails, and the
        // key itself is the failure message.
        for (int i = 0; i < vocabulary.size(); ++i) {
            QVERIFY2(!position.contains(vocabulary.at(i).key), qPrintable(vocabulary.at(i).key));
            position.insert(vocabulary.at(i).key, i);
            // Each entry has one to four phrases and at most five covered keys.
            QVERIFY(!vocabulary.at(i).phrases.isEmpty() && vocabulary.at(i).phrases.size() <= 4);
            QVERIFY(vocabulary.at(i).covers.size() <= 5);
            for (const QString &phrase : vocabulary.at(i).phrases)
                QCOMPARE(phrase, phrase.toLower().simplified());
        }
        // Every covered key must name an entry with a higher index. position.value(key, -1) also
        // fails a key that is missing from the table. Because scan walks rows in order, a covered
        // entry further down is skipped, while an earlier one would already have produced a label.
        for (int i = 0; i < vocabulary.size(); ++i) {
            for (const QString &key : vocabulary.at(i).covers)
                QVERIFY2(position.value(key, -1) > i, qPrintable(key));
        }
    }

    void everyEntryAsListed()
    {
        // One line per concept (key|label|phrases|covers) and per titled command number
        // (number|title); the digests were taken over the tables the texts were copied from.
        QByteArray concepts;
        // Each concept becomes one line "key|label|phrases|covers", with lists joined by commas,
        // and the digest is taken over the UTF-8 bytes of all lines.
        for (const SemanticConcept &entry : semanticVocabulary()) {
            concepts += QStringLiteral("%1|%2|%3|%4\n")
                            .arg(entry.key, entry.label, entry.phrases.join(QLatin1Char(',')),
                                 entry.covers.join(QLatin1Char(',')))
                            .toUtf8();
        }
        QCOMPARE(QCryptographicHash::hash(concepts, QCryptographicHash::Sha256).toHex(),
                 QByteArray("c67264b48b2dbd9623478cdccea2d2f94b29f40390d3d2ac72f4a2ea2e648b41"));
        QByteArray titles;
        // Only commands 0 to 255 that have a title contribute a line "number|title".
        for (int command = 0; command < 256; ++command) {
            const QString title = standardCommandTitle(command);
            if (!title.isEmpty())
                titles += QStringLiteral("%1|%2\n").arg(command).arg(title).toUtf8();
        }
        QCOMPARE(QCryptographicHash::hash(titles, QCryptographicHash::Sha256).toHex(),
                 QByteArray("9a275de307ba8dfeb1e60a2628b2c7288110a67cd2f4cec2dd840c71e708e91d"));
        // The blanks of the Burst and DAC texts are ordinary spaces.
        QCOMPARE(standardCommandTitle(105), QStringLiteral("读取 Burst 配置"));
        // The label is compared byte for byte in UTF-8, which fixes the blanks around DAC as
        // ordinary ASCII spaces.
        QCOMPARE(semanticVocabulary().at(9).label, QString::fromUtf8("\xe7\x94\xb5\xe6\xb5\x81 DAC \xe9\x9b\xb6\xe7\x82\xb9"));
    }

    void scanResults_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("labels");
        QTest::newRow("compound covers parts") << "pv damping" << "主变量阻尼";
        QTest::newRow("no adjacent pv range") << "write pv upper range value" << "主变量、量程上限";
        QTest::newRow("table order") << "read valve travel setpoint alarm" << "报警、阀门、行程、设定值";
        // Five concepts match but only four labels come out. Their order follows the table, not
        // the input, and density is dropped by the cap.
        QTest::newRow("four labels at most") << "pressure temperature flow level density" << "温度、压力、流量、液位";
        QTest::newRow("covered transducer") << "transducer trim" << "传感器";
        QTest::newRow("dac zero") << "loop current dac zero" << "电流 DAC 零点";
        // The input is already normalised words, so the phrase for this concept is matched as the
        // separate tokens "s", "w" and "version".
        QTest::newRow("software version") << "s w version" << "软件版本";
        QTest::newRow("dynamic variables") << "read dynamic variables and loop current" << "动态变量与回路电流";
        QTest::newRow("nothing") << "foo bar" << "";
        QTest::newRow("empty") << "" << "";
    }

    void scanResults()
    {
        QFETCH(QString, words);
        QFETCH(QString, labels);
        QCOMPARE(scan(words), labels);
    }

    void standardTitles_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("title");
        QTest::newRow("0") << 0 << "读取唯一标识";
        QTest::newRow("13") << 13 << "读取标签、描述符与日期";
        QTest::newRow("38") << 38 << "复位组态变化标志";
        QTest::newRow("109") << 109 << "控制 Burst 模式";
        // Besides unassigned numbers inside 0 to 255, the list includes -1 and 256, which are
        // outside the byte range. All of them must give an empty title.
        for (const int unknown : {4, 5, 10, 23, 39, 49, 51, 104, 106, 110, -1, 256})
            QTest::addRow("unknown %d", unknown) << unknown << QString();
    }

    void standardTitles()
    {
        QFETCH(int, command);
        QFETCH(QString, title);
        QCOMPARE(standardCommandTitle(command), title);
        // Unknown numbers give a null QString, not just an empty one, and known numbers never give
        // a null string.
        QCOMPARE(standardCommandTitle(command).isNull(), title.isEmpty());
    }

    void standardTitleCount()
    {
        int known = 0;
        // The scan runs from -5 to 299, wider than 0 to 255, so any title returned for an
        // out-of-range number would raise the count above 41.
        for (int command = -5; command < 300; ++command)
            known += standardCommandTitle(command).isEmpty() ? 0 : 1;
        QCOMPARE(known, 41);
    }
};

QTEST_GUILESS_MAIN(TestHartSemanticVocabulary)
#include "tst_hartsemanticvocabulary.moc"
