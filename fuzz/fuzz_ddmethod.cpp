// DD METHOD source: the bytes as text through the runnability check, the expression and text
// helpers, and a run whose sends are each acknowledged (up to 64 times) before it is cancelled.
// Every start must end with exactly one finished; nothing may hang or touch freed memory.
#include "fuzz/fuzzsupport.h"

#include "ddmethod/ddmethodexpressions.h"
#include "ddmethod/ddmethodinterpreter.h"

namespace {

// Names the field after its id; for example, 7 gives "v7".
HartPayloadField requestField(qint32 itemId, const char *type, int length)
{
    HartPayloadField field;
    field.itemId = itemId;
    field.name = QStringLiteral("v%1").arg(itemId);
    field.typeName = QString::fromLatin1(type);
    field.byteLength = length;
    return field;
}

// Even commands carry DD variables 7 and 8, odd ones take their default request; some numbers
// have no template or are browse-only.
HartCommandDefinition definitionFor(int number)
{
    HartCommandDefinition definition;
    // Numbers 5, 16, 27 and so on return an empty definition.
    if (number % 11 == 5)
        return definition;
    definition.id = QStringLiteral("fuzz:%1").arg(number);
    definition.title = QStringLiteral("CMD %1").arg(number);
    definition.commandNumber = number;
    // Not sendable for 6, 19, 32 and so on.
    definition.sendable = number % 13 != 6;
    definition.defaultRequest = QByteArray(1, char(number));
    if (number % 2 == 0)
        definition.requestFields = {requestField(7, "UNSIGNED", 1), requestField(8, "FLOAT", 4)};
    return definition;
}

HartFrame acknowledgement(int number, quint8 code)
{
    HartFrame frame;
    frame.frameType = 6;
    frame.isResponse = true;
    frame.checksumOk = true;
    // Numbers above 255 go out as command byte 31 with the full number in extendedCommand; for
    // example, 1000 gives 31 and 1000.
    frame.commandByte = quint8(number > 255 ? 31 : number);
    frame.extendedCommand = number > 255 ? number : -1;
    // The response code comes first, then a zero status byte.
    frame.data = QByteArray(1, char(code)) + QByteArray(1, '\0');
    return frame;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureFuzzApplication();
    const QString text = QString::fromUtf8(fuzzBytes(data, size));

    DdMethodInterpreter::unsupportedStatement(text);
    const QHash<QString, double> locals{{QStringLiteral("x"), 1}, {QStringLiteral("y"), -2.5},
                                        {QStringLiteral("mode"), 0x30}};
    bool ok = false;
    const double value = evaluateExpression(text, locals, &ok);
    fuzzCheck(ok || value == 0, "a failed evaluation gives 0");
    validateExpression(text);
    double number = 0;
    parseNumberLiteral(text, &number);
    decodeStringLiteral(text);
    // The resolved dictionary texts hold non-ASCII characters, so multibyte text passes through
    // the helpers.
    resolveMethodText(text, [](int index) { return QStringLiteral("字典 %1").arg(index); });

    DdMethodInterpreter interpreter;
    int finishedCount = 0;
    QObject::connect(&interpreter, &DdMethodInterpreter::finished, &interpreter, [&finishedCount] { ++finishedCount; });
    bool acknowledgementDue = false;
    int lastSent = -1;
    interpreter.setCommandLookup(definitionFor);
    interpreter.setSendCommand([&](const HartCommandDefinition &definition, const QByteArray &, QString *error) {
        // Commands 3, 10, 17 and so on are refused with an error; the others are recorded and wait
        // for an acknowledgement.
        if (definition.commandNumber % 7 == 3) {
            *error = QStringLiteral("链路拒绝");
            return false;
        }
        lastSent = definition.commandNumber;
        acknowledgementDue = true;
        return true;
    });
    interpreter.setReadVariableValue([](quint32 id) -> std::optional<double> {
        // Ids divisible by 3 read as unknown; others read half the id, so 7 gives 3.5.
        if (id % 3 == 0)
            return std::nullopt;
        return double(id) * 0.5;
    });
    interpreter.setSelectFromList([](const QString &prompt, const QList<QString> &options, int) -> std::optional<int> {
        if (prompt.isEmpty())
            return std::nullopt;
        // Picks the last option; with no options that is -1.
        return int(options.size()) - 1;
    });
    interpreter.setInputVariableValue([](const QString &, quint32 id) -> std::optional<double> { return double(id); });
    // Odd indices give two options split by ';', and even ones give an empty text.
    interpreter.setDictionaryString([](int index) { return index % 2 ? QStringLiteral("选项 A;选项 B") : QString(); });
    interpreter.setConfirmOperation([](const QString &, const QString &message) { return !message.contains(QLatin1Char('!')); });

    DdMethod method;
    method.name = QStringLiteral("fuzz");
    method.sourceText = text;
    // Compared with finishedCount at the end.
    int starts = 1;
    interpreter.start(method);
    // Goes on only while the run is alive and has sent since the last acknowledgement, for at most
    // 64 rounds.
    for (int acknowledged = 0; interpreter.isRunning() && acknowledgementDue && acknowledged < 64; ++acknowledged) {
        acknowledgementDue = false;
        if (acknowledged == 32) {
            // A second start while the first still waits ends the first.
            ++starts;
            interpreter.start(method);
            // No acknowledgement is sent this round, so the loop goes on only if the new run
            // sends.
            continue;
        }
        // The response codes cycle through 0, 1 and 2 by round.
        interpreter.handleCommandResponse(acknowledgement(lastSent, quint8(acknowledged % 3)));
    }
    // Ends whatever still runs so that the finished count is complete.
    interpreter.cancel();
    fuzzCheck(!interpreter.isRunning(), "still running after cancel");
    fuzzCheck(finishedCount == starts, "not one finished per start");
    return 0;
}
