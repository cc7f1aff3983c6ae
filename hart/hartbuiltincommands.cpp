/*
 * Builds the fixed list of built-in HART commands from a table with one row per command number.
 * Each row holds a title, a command class, a kind, a description, a pollable flag, an input hint
 * and default request bytes. makeBuiltinCommand turns each row into a HartCommandDefinition with
 * the id "builtin:<number>", and the list keeps the table order.
 */
#include "hart/hartbuiltincommands.h"

#include <iterator>

namespace {

// One table row. An empty payloadHint or defaultRequest means the row supplies no hint or no
// preset payload.
struct BuiltinRow
{
    int command;
    QString title;
    QString commandClass;
    QString kind;
    QString description;
    bool pollable;
    QString payloadHint;
    QByteArray defaultRequest;
};

} // namespace

// The table is rebuilt on every call, and each row becomes exactly one definition. Only commands
// 6, 9, 33, 40, 105 and 109 carry preset request bytes; only 1, 2, 3, 9 and 33 are marked
// pollable.
QList<HartCommandDefinition> builtinHartCommands()
{
    // Rows share these strings: the class is Universal or Common Practice, and the kind is Read,
    // Write or Action.
    const QString universal = QStringLiteral("Universal");
    const QString commonPractice = QStringLiteral("Common Practice");
    const QString read = QStringLiteral("Read");
    const QString write = QStringLiteral("Write");
    const QString action = QStringLiteral("Action");
    // Default requests: CMD 6 polling address 0 with loop current on, CMD 9/33 the dynamic
    // variables PV..QV, CMD 40 leaves fixed current mode, CMD 105/109 burst message 0. CMD 38
    // stays empty so that the frame writer can insert the configuration change counter.
    const BuiltinRow rows[] = {
        {0, QStringLiteral("读取唯一标识"), universal, read, QStringLiteral("扫描设备并读取制造商、设备类型、设备 ID、HART 修订等基础身份信息。"), false, QString(), QByteArray()},
        {1, QStringLiteral("读取主变量"), universal, read, QStringLiteral("读取 PV 单位和主变量值。"), true, QString(), QByteArray()},
        {2, QStringLiteral("读取回路电流"), universal, read, QStringLiteral("读取回路电流和量程百分比。"), true, QString(), QByteArray()},
        {3, QStringLiteral("读取动态变量"), universal, read, QStringLiteral("读取 PV/SV/TV/QV 以及回路电流。"), true, QString(), QByteArray()},
        {6, QStringLiteral("写轮询地址"), universal, write, QStringLiteral("设置短地址。发送前请确认现场设备和回路模式。"), false, QStringLiteral("填写轮询地址（0-63）并选择回路电流模式，程序会自动编码。"), QByteArray::fromHex("0001")},
        {7, QStringLiteral("读取回路组态"), universal, read, QStringLiteral("读取轮询地址和回路电流模式。"), false, QString(), QByteArray()},
        {8, QStringLiteral("读取变量分类"), universal, read, QStringLiteral("读取动态变量分类信息。"), false, QString(), QByteArray()},
        {9, QStringLiteral("读取变量和状态"), universal, read, QStringLiteral("读取设备变量、变量状态和扩展状态。"), true, QStringLiteral("填写 1-8 个十进制设备变量码；默认 246/247/248/249 表示 PV/SV/TV/QV。"), QByteArray::fromHex("F6F7F8F9")},
        {11, QStringLiteral("按 Tag 读取唯一标识"), universal, read, QStringLiteral("按短 Tag 查询设备唯一标识。"), false, QStringLiteral("填写最多 8 个字符的短 Tag，程序会自动转换为 Packed ASCII。"), QByteArray()},
        {12, QStringLiteral("读取 Message"), universal, read, QStringLiteral("读取设备 Message 文本。"), false, QString(), QByteArray()},
        {13, QStringLiteral("读取 Tag/Descriptor/Date"), universal, read, QStringLiteral("读取短 Tag、描述符和日期。"), false, QString(), QByteArray()},
        {14, QStringLiteral("读取 PV 传感器信息"), universal, read, QStringLiteral("读取 PV 传感器上下限和最小量程。"), false, QString(), QByteArray()},
        {15, QStringLiteral("读取输出信息"), universal, read, QStringLiteral("读取报警选择、传递函数、量程和阻尼等输出信息。"), false, QString(), QByteArray()},
        {16, QStringLiteral("读取最终装配号"), universal, read, QStringLiteral("读取最终装配号。"), false, QString(), QByteArray()},
        {17, QStringLiteral("写入 Message"), universal, write, QStringLiteral("写入最多 32 字符的设备 Message。"), false, QStringLiteral("填写 Message 文本，程序会自动转换为 HART Packed ASCII。"), QByteArray()},
        {18, QStringLiteral("写入 Tag/Descriptor/Date"), universal, write, QStringLiteral("写入 8 字符短 Tag、16 字符描述符和日期。"), false, QStringLiteral("分别填写短 Tag、描述符和日期，程序会自动编码。"), QByteArray()},
        {19, QStringLiteral("写入最终装配号"), universal, write, QStringLiteral("写入 24 位最终装配号。"), false, QStringLiteral("填写十进制最终装配号（0-16777215）。"), QByteArray()},
        {20, QStringLiteral("读取 Long Tag"), universal, read, QStringLiteral("读取长 Tag。"), false, QString(), QByteArray()},
        {21, QStringLiteral("按 Long Tag 读取唯一标识"), universal, read, QStringLiteral("按 32 字符 Long Tag 查询设备唯一标识。"), false, QStringLiteral("填写最多 32 个 ISO Latin-1 字符的 Long Tag。"), QByteArray()},
        {22, QStringLiteral("写入 Long Tag"), universal, write, QStringLiteral("写入 32 字符 Long Tag。"), false, QStringLiteral("填写最多 32 个 ISO Latin-1 字符的 Long Tag。"), QByteArray()},
        {33, QStringLiteral("读取设备变量"), commonPractice, read, QStringLiteral("读取指定设备变量。"), true, QStringLiteral("填写 1-4 个十进制设备变量码；246/247/248/249 表示 PV/SV/TV/QV。"), QByteArray::fromHex("F6F7F8F9")},
        {34, QStringLiteral("写入 PV 阻尼"), commonPractice, write, QStringLiteral("写入 PV 阻尼时间，单位秒。"), false, QStringLiteral("4 字节 IEEE-754 大端 FLOAT。"), QByteArray()},
        {35, QStringLiteral("写入 PV 量程"), commonPractice, write, QStringLiteral("写入 PV 单位码、量程上限和量程下限。"), false, QStringLiteral("9 字节：单位码 1B + URV FLOAT 4B + LRV FLOAT 4B。"), QByteArray()},
        {38, QStringLiteral("复位组态变化标志"), universal, action, QStringLiteral("复位 Configuration Changed 标志；HART 7 应携带最近一次 CMD 0 返回的组态变更计数器。"), false, QStringLiteral("推荐 2 字节当前 Configuration Change Counter；仅在尚未读取计数器时保留空载荷的 HART 6 兼容行为。"), QByteArray()},
        {40, QStringLiteral("进入/退出固定电流模式"), commonPractice, write, QStringLiteral("设置固定模拟输出；0.0 表示退出固定模式。"), false, QStringLiteral("电流模式填写 mA，电压模式填写 V DC；0 表示退出固定模式。"), QByteArray::fromHex("00000000")},
        {43, QStringLiteral("设置 PV 零点"), commonPractice, action, QStringLiteral("把当前施加过程设置为 PV 零点。"), false, QString(), QByteArray()},
        {44, QStringLiteral("写入 PV 单位"), commonPractice, write, QStringLiteral("写入 PV 单位码。"), false, QStringLiteral("1 字节 HART 单位码。"), QByteArray()},
        {45, QStringLiteral("校正回路电流零点"), commonPractice, write, QStringLiteral("在固定最小电流模式下写入外部实测值。"), false, QStringLiteral("4 字节 IEEE-754 大端 FLOAT；电流模式为 mA，电压模式为 V DC。"), QByteArray()},
        {46, QStringLiteral("校正回路电流增益"), commonPractice, write, QStringLiteral("在固定最大电流模式下写入外部实测值。"), false, QStringLiteral("4 字节 IEEE-754 大端 FLOAT；电流模式为 mA，电压模式为 V DC。"), QByteArray()},
        {47, QStringLiteral("写入 PV 传递函数"), commonPractice, write, QStringLiteral("写入 PV 传递函数码。"), false, QStringLiteral("1 字节 Common Table 3 枚举码。"), QByteArray()},
        {48, QStringLiteral("读取附加状态"), universal, read, QStringLiteral("读取附加设备状态字节。"), false, QString(), QByteArray()},
        {50, QStringLiteral("读取动态变量分配"), commonPractice, read, QStringLiteral("读取实际映射到 PV/SV/TV/QV 的设备变量码。"), false, QString(), QByteArray()},
        {81, QStringLiteral("读取设备变量校正规则"), commonPractice, read, QStringLiteral("读取指定设备变量支持的 Trim 点、单位和允许范围。"), false, QStringLiteral("1 字节实际设备变量码；可先用 CMD 50 获取 PV 映射。"), QByteArray()},
        {82, QStringLiteral("写入设备变量校正点"), commonPractice, write, QStringLiteral("写入设备变量低点或高点校正值。"), false, QStringLiteral("7 字节：设备变量码 + Trim Point 码（1 低/2 高）+ 单位码 + FLOAT。"), QByteArray()},
        {105, QStringLiteral("读取 Burst 配置"), commonPractice, read, QStringLiteral("读取 Burst 消息配置；默认读取消息 0。"), false, QStringLiteral("1 字节 Burst 消息号。"), QByteArray::fromHex("00")},
        {108, QStringLiteral("写入 Burst 命令号"), commonPractice, write, QStringLiteral("设置 Burst 响应命令；支持旧主机一字节兼容格式。"), false, QStringLiteral("填写 16 位十进制命令号和 Burst 消息号；按当前 3 字节格式编码。"), QByteArray()},
        {109, QStringLiteral("控制 Burst 模式"), commonPractice, write, QStringLiteral("启用或停用 Burst 消息 0。"), false, QStringLiteral("选择 Burst 控制方式并填写消息号；按当前 2 字节格式编码。"), QByteArray::fromHex("00")},
    };
    QList<HartCommandDefinition> commands;
    // Reserving the row count up front means the appends below never reallocate.
    commands.reserve(int(std::size(rows)));
    // The id is "builtin:" plus the decimal command number, for example "builtin:38". The command
    // numbers in the table are all distinct, so the ids are too.
    for (const BuiltinRow &row : rows) {
        commands.append(makeBuiltinCommand(QStringLiteral("builtin:%1").arg(row.command), row.command, row.title,
                                           row.commandClass, row.kind, row.description, row.pollable,
                                           row.payloadHint, row.defaultRequest));
    }
    // Returned in table order, that is, ascending command number from 0 to 109.
    return commands;
}
