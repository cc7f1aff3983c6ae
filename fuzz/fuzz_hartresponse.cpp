// Response decoding: one acknowledgement frame, decoded from the link bytes, through everything
// that reads a response: command-0 identity, status texts, the builtin commands' byte maps and
// read-back check, the DD response decoder against a small fixed catalogue, value formatting and
// the traffic monitor's frame description.
//
// Input: command byte, value start, value count, value type, then the frame data (status bytes
// first; at most 255 bytes are used).
#include "fuzz/fuzzsupport.h"

#include "dd/ddcatalog.h"
#include "hart/dd/ddcommanddefinitions.h"
#include "hart/dd/ddresponsedecoder.h"
#include "hart/hartbuiltincommands.h"
#include "hart/hartbytes.h"
#include "hart/hartcommonresponses.h"
#include "hart/hartframedecoder.h"
#include "hart/hartonlinedeviceidentity.h"
#include "hart/hartpayloadsize.h"
#include "hart/hartresponsedescriber.h"
#include "hart/hartstatus.h"
#include "hart/hartwritesafety.h"
#include "tests/support/ddfiles/ddtestdevice.h"

namespace {

// Picked by input byte 3 modulo the 17 entries, so 20 gives "DOUBLE"; the list also holds a
// lowercase name and an empty one.
const char *const kTypeNames[] = {"INTEGER", "UNSIGNED", "FLOAT", "DOUBLE", "ENUMERATED", "BIT_ENUMERATED",
                                  "INDEX", "PACKED_ASCII", "ASCII", "PASSWORD", "DATE", "HART_DATE",
                                  "TIME", "TIME_VALUE", "float", "", "BITSTRING"};

// all is builtin followed by dd, and risk assessment and read-back plans search it.
struct Fixture
{
    DdCatalog catalog;
    QList<HartCommandDefinition> builtin;
    QList<HartCommandDefinition> dd;
    QList<HartCommandDefinition> all;
    QString sourceTag;
};

// The generated device of the DD tests, loaded once the way the program loads a package.
const Fixture &fixture()
{
    // Loaded on the first input and kept for the rest of the process.
    static const Fixture loaded = [] {
        ensureFuzzApplication();
        Fixture f;
        const DdTestDevice device;
        const QString directory = fuzzScratchDirectory() + QStringLiteral("/response-dd");
        writeFuzzFile(directory + QLatin1Char('/') + device.fileBaseName() + QStringLiteral(".fm8"), device.bytes());
        QString error;
        fuzzCheck(f.catalog.load(directory, &error), "fixture DD does not load");
        f.builtin = builtinHartCommands();
        f.dd = ddCommandDefinitions(f.catalog);
        f.all = f.builtin + f.dd;
        f.sourceTag = device.sourceTag();
        return f;
    }();
    return loaded;
}

QByteArray acknowledgement(quint8 command, const QByteArray &data)
{
    // Delimiter, five address bytes, command, byte count and data; the check byte is the XOR of
    // these without the five 0xFF preambles, so the decoder finds it correct.
    QByteArray body;
    body.append(char(0x86));
    body.append(QByteArray::fromHex("1A2B3C4D5E"));
    body.append(char(command));
    // A single byte, so data must stay within 255 bytes, which the caller ensures.
    body.append(char(data.size()));
    body.append(data);
    quint8 check = 0;
    for (const char c : std::as_const(body))
        check ^= quint8(c);
    return QByteArray(5, char(0xFF)) + body + char(check);
}

void decodeBuiltin(const Fixture &f, const HartFrame &frame)
{
    const QByteArray payload = frame.payload();
    for (const HartCommandDefinition &command : f.builtin) {
        if (command.commandNumber != frame.commandNumber())
            continue;
        requestFieldLines(command, payload);
        checkBuiltinPayloadSize(command.commandNumber, uint(payload.size()));
        const HartCommandRiskAssessment risk = assessCommandRisk(command, f.all);
        const HartCommandDefinition readback = planReadback(risk, command, f.all);
        // What was written is the payload itself, so a standard byte map must find it equal
        // wherever both sides hold the bytes.
        verifyReadback(risk, command, payload, readback, payload);
        // The second call splits the payload unevenly: 7 bytes give 3 written and 4 read back, so
        // unequal lengths are met.
        verifyReadback(risk, command, payload.left(payload.size() / 2), readback, payload.mid(payload.size() / 2));
    }
    // Queried for every command number, even one that no builtin command has.
    standardReadbackSpans(frame.commandNumber());
}

void decodeDd(const Fixture &f, const HartFrame &frame)
{
    // Decoded once with an empty source and once with the fixture's tag.
    for (const QString &source : {QString(), f.sourceTag}) {
        const QList<DdDecodedField> fields = decodeResponseFields(f.catalog, frame.commandNumber(), frame.data, source);
        formatDecodedResponse(fields);
        for (const DdDecodedField &field : fields)
            decodedFieldValueText(field);
    }
    const QByteArray payload = frame.payload();
    for (const HartCommandDefinition &command : f.dd) {
        if (command.commandNumber != frame.commandNumber())
            continue;
        requestFieldLines(command, payload);
        for (qsizetype i = 0; i < command.responseFields.size(); ++i) {
            bool found = false;
            const QByteArray bytes = extractFieldBytes(command.responseFields, int(i), payload, &found);
            // A field that is not found must come back empty.
            fuzzCheck(found || bytes.isEmpty(), "field bytes reported missing but returned");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fixture &f = fixture();
    const QByteArray input = fuzzBytes(data, size);
    // Shorter inputs lack the four header bytes.
    if (input.size() < 4)
        return 0;
    const quint8 command = quint8(input.at(0));
    // These are signed bytes, so 0xFF gives -1, and negative starts and counts reach
    // formatDdValue.
    const int start = qint8(input.at(1));
    const int count = qint8(input.at(2));
    const QString typeName = QString::fromLatin1(kTypeNames[quint8(input.at(3)) % std::size(kTypeNames)]);
    // Capped at 255 because the byte count is a single byte.
    const QByteArray frameData = input.mid(4, 255);

    HartFrameDecoder decoder;
    const QList<HartFrame> frames = decoder.feed(acknowledgement(command, frameData));
    // The built frame must decode as exactly one frame with a good check byte.
    fuzzCheck(frames.size() == 1 && frames.first().checksumOk, "built acknowledgement not decoded");
    const HartFrame &frame = frames.first();

    QString error;
    const HartOnlineDeviceIdentity identity = parseCmd0Identity(frame, &error);
    fuzzCheck(identity.valid == error.isEmpty(), "identity verdict and error disagree");
    if (identity.valid) {
        identity.summaryText();
        fuzzCheck(identity.longAddress.size() == 5, "identity long address");
    }
    // The first data byte is read as the response code and the second as the device status.
    if (frame.data.size() >= 2) {
        const quint8 code = quint8(frame.data.at(0));
        describeResponseCode(code);
        describeDeviceStatus(quint8(frame.data.at(1)));
        isWarningResponseCode(frame.commandNumber(), code);
        isDelayedResponseCode(code);
        supportsDelayedResponse(frame.commandNumber());
    }
    decodeBuiltin(f, frame);
    decodeDd(f, frame);
    fuzzCheck(!HartResponseDescriber::describeFrame(frame, &f.catalog).isEmpty(), "empty frame description");
    // Also described without a catalogue.
    HartResponseDescriber::describeFrame(frame, nullptr);
    HartResponseDescriber::dataHex(frame);
    HartResponseDescriber::decodeCommonResponse(frame.commandNumber(), frame.payload());

    bool decoded = false;
    // The options mix a missing second text with filled ones.
    const QList<HartPayloadOption> options = {{0, QStringLiteral("Off"), QStringLiteral("关")},
                                              {1, QStringLiteral("On"), QString()},
                                              {0x80, QStringLiteral("Fault"), QStringLiteral("故障")}};
    formatDdValue(typeName, frameData, start, count, &decoded, options);
    // Called again without the decoded flag or any options.
    formatDdValue(typeName, frameData, start, count, nullptr, {});
    describeDdValueType(typeName);
    // Reads up to the first 8 data bytes as big-endian, so 3 bytes read as 3; count goes to
    // hexCodeText unchanged, negative values included.
    hexCodeText(readBigEndianUnsigned(frameData, 0, int(qMin<qsizetype>(frameData.size(), 8))), count);
    return 0;
}
