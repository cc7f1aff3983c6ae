// Writes the seed inputs of every fuzz target from our own fixtures: fuzz_seeds <corpus folder>.
// Seeds are named seed-*, so they stay apart from the minimised findings (crash-*, timeout-*, ...).
#include "fuzz/fuzzsupport.h"

#include "dd/ddlibrarymetadata.h"
#include "tests/support/ddfiles/ddtestdevice.h"
#include "tests/support/ddfiles/ddtestmethodwriter.h"
#include "tests/support/hartfielddevice.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

// Absolute corpus root. main sets it before any seed function runs, and every seed path is built
// under it.
QString corpus;

// Writes the bytes to <corpus>/<target>/seed-<name>, so each target gets its own subfolder.
// writeFuzzFile creates the folder and aborts the run if the write fails.
void seed(const char *target, const char *name, const QByteArray &bytes)
{
    writeFuzzFile(QStringLiteral("%1/%2/seed-%3").arg(corpus, QLatin1String(target), QLatin1String(name)), bytes);
}

// Builds a byte array from small integers, truncating each value to a char. For example, {0, 255}
// yields the two bytes 00 and FF.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out.append(char(v));
    return out;
}

// Emits the float's bit pattern most significant byte first. The bits are copied with memcpy, so
// 1.0f, whose bits are 0x3F800000, gives 3F 80 00 00.
QByteArray floatBytes(float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bytes({int(bits >> 24) & 0xFF, int(bits >> 16) & 0xFF, int(bits >> 8) & 0xFF, int(bits) & 0xFF});
}

const QByteArray kLongAddress = QByteArray::fromHex("1A2B3C4D5E");

// Seeds for the frame target. Each seed puts a short prefix of small values in front of whole
// frames built by HartFieldDevice::buildFrame, and the seed names say which case each one covers.
void frameSeeds(const HartFieldDevice &device)
{
    // A two-byte zero prefix placed before the data of each answer frame below.
    const QByteArray ok = bytes({0, 0});
    const QByteArray request = HartFieldDevice::buildFrame(0x02, QByteArray(1, char(0x80)), 0, {});
    const QByteArray identity = HartFieldDevice::buildFrame(0x06, QByteArray(1, char(0x80)), 0, ok + device.identityPayload());
    const QByteArray longRead = HartFieldDevice::buildFrame(0x86, kLongAddress, 1, ok + bytes({32}) + floatBytes(21.5f));
    const QByteArray extended = HartFieldDevice::buildFrame(0x86, kLongAddress, 31, ok + bytes({0x02, 0x10, 1, 2, 3}));
    const QByteArray burst = HartFieldDevice::buildFrame(0x81, kLongAddress, 3, ok + floatBytes(4.0f) + bytes({39}), 2);
    seed("hartframe", "identity", bytes({0}) + identity);
    seed("hartframe", "request-then-answer-in-pieces", bytes({2, 3, 7}) + request + identity);
    // Three stray bytes sit between the prefix and the frame.
    seed("hartframe", "noise-long-read-byte-by-byte", bytes({1, 1}) + QByteArray("\x12\xFF\x34") + longRead);
    seed("hartframe", "extended-and-burst", bytes({0}) + extended + burst);
    // Forty 0xFF bytes with no frame after them.
    seed("hartframe", "preamble-only", bytes({0}) + QByteArray(40, char(0xFF)));
    seed("hartframe", "expansion-bytes",
         bytes({0}) + HartFieldDevice::buildFrame(0xE2, bytes({0x80, 1, 2, 3}), 13, {}));
    seed("hartframe", "single-request", bytes({0}) + HartFieldDevice::buildFrame(0x82, kLongAddress, 48, {}));
}

// Seeds for the response target. Each seed has four header values, then frame data that begins
// with the two zero bytes, except in cmd48-warning and error-code, which lead with other bytes.
void responseSeeds(const HartFieldDevice &device)
{
    const QByteArray ok = bytes({0, 0});
    // command, value start, value count, value type, frame data
    seed("hartresponse", "cmd0", bytes({0, 2, 2, 1}) + ok + device.identityPayload());
    seed("hartresponse", "cmd1", bytes({1, 3, 4, 2}) + ok + bytes({32}) + floatBytes(21.5f));
    seed("hartresponse", "cmd3", bytes({3, 2, 4, 2}) + ok + floatBytes(4.0f) + bytes({39}) + floatBytes(21.5f));
    seed("hartresponse", "cmd13", bytes({13, 2, 6, 7}) + ok + QByteArray(6, char(0x82)) + QByteArray(12, char(0x82)) + bytes({1, 2, 99}));
    seed("hartresponse", "cmd48-warning", bytes({48, 2, 1, 5}) + bytes({0x08, 0x40}) + QByteArray(6, '\0'));
    seed("hartresponse", "cmd31-extended", bytes({31, 4, 2, 0}) + ok + bytes({0x02, 0x10, 0x12, 0x34}));
    seed("hartresponse", "dd-read", bytes({128, 2, 4, 2}) + ok + floatBytes(12.5f) + bytes({7}));
    seed("hartresponse", "dd-enumerated", bytes({129, 2, 1, 4}) + ok + floatBytes(1.0f) + bytes({1, 2, 3, 4}));
    seed("hartresponse", "error-code", bytes({6, 0, 0, 10}) + bytes({0x05, 0x80}));
}

// Renders the device's symbol rows as text under a header comment line, one "kind name id" line
// per row. For example, a row named var_0 with id 65536 ends in "var_0 65536".
QByteArray symbolsText(const DdTestDevice &device)
{
    QByteArray text = "# kind name id\n";
    for (const DdTestSymbolRow &row : device.symbols)
        text += row.kind.toLatin1() + ' ' + row.name + ' ' + QByteArray::number(row.itemId) + '\n';
    return text;
}

// Sizes for a reduced generated device with 3 variables, 2 commands, 1 menu, 1 method and 1 chart.
// Any other setting keeps the DdTestDeviceSize default.
DdTestDeviceSize smallSize()
{
    DdTestDeviceSize size;
    size.variables = 3;
    size.commands = 2;
    size.menus = 1;
    size.methods = 1;
    size.charts = 1;
    return size;
}

// Seeds for the DD binary, text and metadata targets: the default and small generated devices, a
// bare writer's output, and hand-written text and JSON.
void ddSeeds()
{
    const DdTestDevice device;
    const DdTestDevice small(smallSize());
    seed("ddbinary", "generated-device", device.bytes());
    seed("ddbinary", "small-device", small.bytes());
    seed("ddbinary", "header-only", DdTestFileWriter().build());

    seed("ddtext", "symbols", symbolsText(small));
    // Hand-written text that mixes hex and decimal ids, a typed row with a trailing note, a
    // comment line and a blank line.
    seed("ddtext", "symbols-typed-noted",
         "variable var_0 FLOAT 0x10000 (note)\ncommand read_0 0x20000\n# comment\n\nmenu root 196608\n");
    // Text with a revision line followed by indented rows of id, name, type and size.
    seed("ddtext", "shapes", "Device Rev 1, DD Rev 3\n 65536 var_0 FLOAT 4\n 65539 tag PACKED_ASCII 8\n");
    seed("ddtext", "imp",
         "var_0 0x10000 1 2 3 4 5 device\nread_0 131072 0x1 0x2 0x3 0x4 -1 std\n");

    // The second record's size, 9007199254740993, is 2^53 + 1, which a double cannot store
    // exactly. The first record carries non-ASCII labels.
    QList<DdLibraryRecord> records;
    records.append({QString(64, QLatin1Char('a')), QStringLiteral("packages/a"), QStringLiteral("设备 A"),
                    QStringLiteral("制造商 0x3A"), 1234, QString()});
    records.append({QString(64, QLatin1Char('b')), QStringLiteral("packages/b"), QString(), QString(),
                    9007199254740993LL, QString()});
    seed("ddmetadata", "two-packages", saveDdLibraryMetadata(records));
    // Raw JSON with a short id, a 64-character id padded with spaces, a path padded with spaces, a
    // huge negative archiveSize, and a bare number inside the packages array.
    seed("ddmetadata", "skipped-and-odd",
         "{\"schemaVersion\":1,\"packages\":[{\"id\":\"xyz\",\"managedPath\":\"p\"},"
         "{\"id\":\" " + QByteArray(64, 'C') + " \",\"managedPath\":\" q \",\"archiveSize\":-1e300},7]}");
}

// Builds two real zip archives in a temporary folder: one holds a small device file beside a
// readme, the other only a readme. The QFile objects are declared after work, so they close before
// the folder is removed.
void zipSeeds()
{
    QTemporaryDir work;
    fuzzCheck(work.isValid(), "no temporary folder");
    const DdTestDevice small(smallSize());
    writeFuzzFile(work.filePath(QStringLiteral("pkg/vendor/device/0103.fm8")), small.bytes());
    writeFuzzFile(work.filePath(QStringLiteral("pkg/vendor/readme.txt")), "not a DD file\n");
    writeFuzzFile(work.filePath(QStringLiteral("other/readme.txt")), "no DD inside\n");
    QString error;
    fuzzCheck(DdTestFiles::zipDirectory(work.filePath(QStringLiteral("pkg")), work.filePath(QStringLiteral("dd.zip")), &error),
              "cannot zip the device");
    fuzzCheck(DdTestFiles::zipDirectory(work.filePath(QStringLiteral("other")), work.filePath(QStringLiteral("none.zip")), &error),
              "cannot zip the readme");
    QFile dd(work.filePath(QStringLiteral("dd.zip")));
    QFile none(work.filePath(QStringLiteral("none.zip")));
    fuzzCheck(dd.open(QIODevice::ReadOnly) && none.open(QIODevice::ReadOnly), "cannot read the zips");
    seed("ddzip", "device", dd.readAll());
    seed("ddzip", "no-dd-file", none.readAll());
}

// Concatenates piece count times; a count of zero or less gives an empty array.
QByteArray repeatedText(const QByteArray &piece, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

// Seeds for the method target. They range from a generated realistic source to hand-written
// scripts covering sends, delays, operator precedence, loops, deep nesting, malformed blocks,
// string forms and oversized masks.
void methodSeeds()
{
    seed("ddmethod", "realistic", DdTestMethods::realisticSource(1, 0x10000, 0x10001, 128, 129, 300));
    seed("ddmethod", "runnable",
         "{\n  x = _ivar_value(65536);\n  mode = x & 0x30;\n"
         "  switch (mode) { case 0x10: ACKNOWLEDGE(\"a\"); break; case 0x20: ACKNOWLEDGE(literal_string(3)); default: break; }\n"
         "  if ((x & 0x0C) == 0x04) { ACKNOWLEDGE(\"b!\"); } else if (x > 2) { DELAY(0); } else { process_abort(); }\n"
         "  choice = SELECT_FROM_LIST(\"p\", \"A;B;C\");\n  _get_dev_var_value(\"v\", 0, 8);\n  _iassign(7, choice + 1);\n"
         "  send(130);\n  if (status[0]) { process_abort(); }\n"
         "  i = 0; do { i += 1; send_command_trans(129, 0x1F); } while (i < 3);\n}\n");
    seed("ddmethod", "sends-and-delays",
         "send_command_trans(128, 0x1F); send(3, status); send(1024); send(65536); DELAY(5, msg); DELAY_TIME(2);");
    seed("ddmethod", "expressions",
         "x = 1 + 2 * 3; y = (1 + 2) * 3; z = 2 - - 3; w = ~0 | 0x10 ^ 5 & 6 << 1 >> 1; v = -7 % 3;"
         " u = .5 + 5. + 1e3 + 0X1f; x += 1; x <<= 2; t = x / (y - 9);");
    // The second loop has a constant condition and an empty body, so it has no way to exit.
    seed("ddmethod", "loops", "i = 0; do { i += 1; } while (i < 5000); do { } while (1);");
    // 4000 outer passes times 4000 inner passes gives 16,000,000 inner iterations in total.
    seed("ddmethod", "nested-loops",
         "k = 0; do { i = 0; do { i += 1; } while (i < 4000); k += 1; } while (k < 4000);");
    // Seventy nested if blocks, each closed by a matching brace.
    seed("ddmethod", "deep-blocks", "x = 2; " + repeatedText("if (x > 1) { ", 70) + repeatedText("} ", 70));
    // A single literal wrapped in 300 levels of parentheses.
    seed("ddmethod", "deep-expression", "x = " + repeatedText("(", 300) + "1" + repeatedText(")", 300) + ";");
    // Malformed blocks: a do body without braces, statements before any case, a duplicated case
    // value, two default labels, and an extra closing brace.
    seed("ddmethod", "block-errors",
         "do x = 1; while (x < y); switch (m) { a = 1; case 1: case 1.0: default: default: }"
         " if (x > 1) a = 1; else { } }");
    seed("ddmethod", "texts",
         "ACKNOWLEDGE(); ACKNOWLEDGE(123); ACKNOWLEDGE((\"|en|a\\n\\\"b\\\"\")); _get_dictionary_string(12, msg, 40);"
         " ACKNOWLEDGE(msg); x = SELECT_FROM_LIST(literal_string(5), (literal_string(6)));");
    // Both 1e20 and 18446744073709551616, which is 2^64, lie above the largest 64-bit unsigned
    // value.
    seed("ddmethod", "masks", "m = 1e20; if ((m & 0x0F) == 3) { } if ((m & 18446744073709551616) == 1) { }");
}

} // namespace

// Expects exactly one argument, the corpus folder. Otherwise it prints the usage line and returns
// 2.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    ensureFuzzApplication();
    // A relative corpus path is resolved once against the current folder, so every seed path after
    // this is absolute.
    corpus = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    // One simulated device is shared by the frame and response seeds, so both use the same
    // identity payload.
    const HartFieldDevice device;
    frameSeeds(device);
    responseSeeds(device);
    ddSeeds();
    zipSeeds();
    methodSeeds();
    return 0;
}
