/*
 * Checks the fixed list of built-in HART command definitions. It covers order, the members every
 * entry shares, the split by class, kind and polling, default request bytes and selected texts.
 * Each slot calls builtinHartCommands again and works on the returned list. texts also checks
 * builtinCommandHasRequestFields against that list for all 256 command numbers. everyTextAsListed
 * guards all remaining texts and flags at once with a SHA-256 digest, so any edit there needs a
 * new digest.
 */
#include "hart/hartbuiltincommands.h"
#include "hart/hartpayloadencoder.h"

#include <QCryptographicHash>
#include <QSet>
#include <QtTest>

class TestHartBuiltinCommands : public QObject
{
    Q_OBJECT

private slots:
    void orderAndCommonMembers()
    {
        const QList<HartCommandDefinition> commands = builtinHartCommands();
        QList<int> numbers;
        for (const HartCommandDefinition &command : commands) {
            numbers.append(command.commandNumber);
            // Each id is builtin: followed by the decimal command number. DD-specific members,
            // field lists and the item id stay empty or zero.
            QCOMPARE(command.id, QStringLiteral("builtin:%1").arg(command.commandNumber));
            QCOMPARE(command.sourceLabel, QStringLiteral("内置定义"));
            QCOMPARE(command.sendStatus, QStringLiteral("内置命令"));
            QVERIFY(command.sendable);
            QCOMPARE(command.origin, 0);
            QCOMPARE(command.ddItemId, 0u);
            QVERIFY(!command.titleInferred);
            QVERIFY(command.ddName.isEmpty() && command.ddRevision.isEmpty());
            QVERIFY(command.ddRequestNames.isEmpty() && command.ddResponseNames.isEmpty());
            QVERIFY(command.requestFields.isEmpty() && command.responseFields.isEmpty());
            QVERIFY(!command.title.isEmpty() && !command.description.isEmpty());
        }
        // The 37 numbers must come out in ascending order, with gaps where no built-in exists.
        QCOMPARE(numbers, (QList<int>{0,  1,  2,  3,  6,  7,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                      22, 33, 34, 35, 38, 40, 43, 44, 45, 46, 47, 48, 50, 81, 82, 105, 108, 109}));
        // A new list on every call.
        QCOMPARE(builtinHartCommands().size(), 37);
    }

    void everyTextAsListed()
    {
        // One line per entry: CMD|title|class|kind|pollable|default request|description|hint, in
        // list order. The digest was taken over the table the texts were copied from; any edit of
        // a text, a flag or the order changes it.
        QByteArray listing;
        for (const HartCommandDefinition &command : builtinHartCommands()) {
            // Numbers print in decimal, flags as true or false, and the default request as
            // upper-case hex without spaces, so an empty request leaves that column empty.
            listing += QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8\n")
                           .arg(command.commandNumber)
                           .arg(command.title, command.commandClass, command.kind,
                                command.pollable ? QStringLiteral("true") : QStringLiteral("false"),
                                QString::fromLatin1(command.defaultRequest.toHex().toUpper()), command.description,
                                command.payloadHint)
                           .toUtf8();
        }
        // The digest changes with any byte of the listing, separators and line ends included.
        QCOMPARE(QCryptographicHash::hash(listing, QCryptographicHash::Sha256).toHex(),
                 QByteArray("b8125f85870ccfa156eb793b0ab8ceeecb891ceb267835b0d1f75c101342c692"));
    }

    void classesKindsAndPolling()
    {
        QSet<int> universal;
        QSet<int> pollable;
        QHash<QString, QSet<int>> kinds;
        for (const HartCommandDefinition &command : builtinHartCommands()) {
            // A command that is not Universal must be Common Practice, so only these two classes
            // exist.
            if (command.commandClass == QStringLiteral("Universal"))
                universal.insert(command.commandNumber);
            else
                QCOMPARE(command.commandClass, QStringLiteral("Common Practice"));
            if (command.pollable)
                pollable.insert(command.commandNumber);
            kinds[command.kind].insert(command.commandNumber);
        }
        // 22 Universal commands, which leaves 15 Common Practice.
        QCOMPARE(universal, (QSet<int>{0, 1, 2, 3, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 38, 48}));
        QCOMPARE(pollable, (QSet<int>{1, 2, 3, 9, 33}));
        // 20 Read, 15 Write and 2 Action account for all 37 commands, and no fourth kind exists.
        QCOMPARE(kinds.value("Read").size(), 20);
        QCOMPARE(kinds.value("Write"), (QSet<int>{6, 17, 18, 19, 22, 34, 35, 40, 44, 45, 46, 47, 82, 108, 109}));
        QCOMPARE(kinds.value("Action"), (QSet<int>{38, 43}));
        QCOMPARE(kinds.size(), 3);
    }

    void defaultRequests()
    {
        QHash<int, QByteArray> requests;
        for (const HartCommandDefinition &command : builtinHartCommands()) {
            if (!command.defaultRequest.isEmpty())
                requests.insert(command.commandNumber, command.defaultRequest);
        }
        // Only six commands carry a prefilled request.
        QCOMPARE(requests.size(), 6);
        QCOMPARE(requests.value(6), QByteArray::fromHex("0001"));
        // Commands 9 and 33 share the same four-byte request.
        QCOMPARE(requests.value(9), QByteArray::fromHex("F6F7F8F9"));
        QCOMPARE(requests.value(33), QByteArray::fromHex("F6F7F8F9"));
        QCOMPARE(requests.value(40), QByteArray::fromHex("00000000"));
        QCOMPARE(requests.value(105), QByteArray::fromHex("00"));
        QCOMPARE(requests.value(109), QByteArray::fromHex("00"));
        // CMD 38 stays empty so that the frame writer inserts the configuration change counter.
        QVERIFY(!requests.contains(38));
    }

    void texts()
    {
        QHash<int, HartCommandDefinition> byNumber;
        for (const HartCommandDefinition &command : builtinHartCommands())
            byNumber.insert(command.commandNumber, command);
        QCOMPARE(byNumber.value(11).title, QStringLiteral("按 Tag 读取唯一标识"));
        QCOMPARE(byNumber.value(13).title, QStringLiteral("读取 Tag/Descriptor/Date"));
        QCOMPARE(byNumber.value(40).title, QStringLiteral("进入/退出固定电流模式"));
        QCOMPARE(byNumber.value(38).description,
                 QStringLiteral("复位 Configuration Changed 标志；HART 7 应携带最近一次 CMD 0 返回的组态变更计数器。"));
        QCOMPARE(byNumber.value(35).payloadHint, QStringLiteral("9 字节：单位码 1B + URV FLOAT 4B + LRV FLOAT 4B。"));
        QCOMPARE(byNumber.value(82).payloadHint,
                 QStringLiteral("7 字节：设备变量码 + Trim Point 码（1 低/2 高）+ 单位码 + FLOAT。"));
        QVERIFY(byNumber.value(0).payloadHint.isEmpty());
        QVERIFY(byNumber.value(43).payloadHint.isEmpty());
        // Every command with a hint has a request form, and every form belongs to a listed command.
        for (int n = 0; n < 256; ++n) {
            if (builtinCommandHasRequestFields(n))
                QVERIFY2(byNumber.contains(n) && !byNumber.value(n).payloadHint.isEmpty(), qPrintable(QString::number(n)));
            else if (byNumber.contains(n))
                QVERIFY2(byNumber.value(n).payloadHint.isEmpty(), qPrintable(QString::number(n)));
        }
    }
};

QTEST_GUILESS_MAIN(TestHartBuiltinCommands)
#include "tst_hartbuiltincommands.moc"
