/*
 * Holds the fixed table of semantic concepts and the Chinese titles of the standard commands. Each
 * concept has a key, a Chinese title, English match phrases and the keys of related concepts.
 * semanticVocabulary builds the table once on its first call and hands out the same list by
 * reference. standardCommandTitle is a plain lookup that returns an empty text for any number it
 * does not list.
 */
#include "hart/hartsemanticvocabulary.h"

namespace {

// Every phrase is lower-case with single spaces between words, and every related key is the key of
// another entry in this table. Compound concepts sit ahead of the single-word concepts they
// contain, so pv_damping comes before both pv and damping, and in scan order the compound is
// tested first.
QList<SemanticConcept> buildVocabulary()
{
    // The order is the scan order of the title guesser; reordering changes the titles.
    const SemanticConcept concepts[] = {
        {QStringLiteral("dynamic_loop_current"), QStringLiteral("动态变量与回路电流"), {QStringLiteral("dynamic variables and loop current"), QStringLiteral("dynamic variables and pv current"), QStringLiteral("dynamic variable and loop current")}, {QStringLiteral("dynamic_variable"), QStringLiteral("pv"), QStringLiteral("loop_current"), QStringLiteral("current")}},
        {QStringLiteral("tag_descriptor_date"), QStringLiteral("标签、描述符与日期"), {QStringLiteral("tag descriptor date"), QStringLiteral("tag and descriptor and date")}, {QStringLiteral("tag"), QStringLiteral("descriptor"), QStringLiteral("date")}},
        {QStringLiteral("pv_damping"), QStringLiteral("主变量阻尼"), {QStringLiteral("pv damping"), QStringLiteral("primary variable damping")}, {QStringLiteral("pv"), QStringLiteral("damping")}},
        {QStringLiteral("pv_range"), QStringLiteral("主变量量程"), {QStringLiteral("pv range"), QStringLiteral("primary variable range")}, {QStringLiteral("pv"), QStringLiteral("range")}},
        {QStringLiteral("pv_units"), QStringLiteral("主变量单位"), {QStringLiteral("pv unit"), QStringLiteral("pv units"), QStringLiteral("primary variable unit"), QStringLiteral("primary variable units")}, {QStringLiteral("pv"), QStringLiteral("unit")}},
        {QStringLiteral("pv_sensor"), QStringLiteral("主变量传感器"), {QStringLiteral("pv sensor"), QStringLiteral("primary variable sensor"), QStringLiteral("primary variable transducer")}, {QStringLiteral("pv"), QStringLiteral("sensor"), QStringLiteral("transducer")}},
        {QStringLiteral("polling_address"), QStringLiteral("轮询地址"), {QStringLiteral("polling address"), QStringLiteral("poll address"), QStringLiteral("poll addr")}, {}},
        {QStringLiteral("fixed_current"), QStringLiteral("固定电流模式"), {QStringLiteral("fixed current"), QStringLiteral("fixed current mode"), QStringLiteral("fixed pv current"), QStringLiteral("fixed pv current mode")}, {QStringLiteral("loop_current"), QStringLiteral("current_output"), QStringLiteral("current"), QStringLiteral("mode")}},
        {QStringLiteral("range_percent"), QStringLiteral("量程百分比"), {QStringLiteral("percent range"), QStringLiteral("percent of range"), QStringLiteral("range percent")}, {QStringLiteral("range")}},
        {QStringLiteral("dac_zero"), QStringLiteral("电流 DAC 零点"), {QStringLiteral("pv current dac zero"), QStringLiteral("loop current dac zero"), QStringLiteral("current dac zero"), QStringLiteral("dac zero")}, {QStringLiteral("pv"), QStringLiteral("loop_current"), QStringLiteral("current"), QStringLiteral("dac"), QStringLiteral("zero")}},
        {QStringLiteral("dac_gain"), QStringLiteral("电流 DAC 增益"), {QStringLiteral("pv current dac gain"), QStringLiteral("loop current dac gain"), QStringLiteral("current dac gain"), QStringLiteral("dac gain")}, {QStringLiteral("pv"), QStringLiteral("loop_current"), QStringLiteral("current"), QStringLiteral("dac"), QStringLiteral("gain")}},
        {QStringLiteral("sensor_trim"), QStringLiteral("传感器"), {QStringLiteral("sensor trim"), QStringLiteral("transducer trim")}, {QStringLiteral("sensor"), QStringLiteral("transducer")}},
        {QStringLiteral("zero_span"), QStringLiteral("零点与量程"), {QStringLiteral("zero span"), QStringLiteral("zero and span")}, {QStringLiteral("zero"), QStringLiteral("span"), QStringLiteral("range")}},
        {QStringLiteral("input_signal_range"), QStringLiteral("输入信号量程"), {QStringLiteral("input signal range")}, {QStringLiteral("input"), QStringLiteral("range")}},
        {QStringLiteral("additional_device_status"), QStringLiteral("附加设备状态"), {QStringLiteral("additional device status"), QStringLiteral("additional transmitter status")}, {QStringLiteral("device_status"), QStringLiteral("status")}},
        {QStringLiteral("device_status"), QStringLiteral("设备状态"), {QStringLiteral("device status"), QStringLiteral("transmitter status")}, {QStringLiteral("status")}},
        {QStringLiteral("valve_action_type"), QStringLiteral("阀门动作与类型"), {QStringLiteral("valve action and type"), QStringLiteral("valve action type")}, {QStringLiteral("valve")}},
        {QStringLiteral("valve_characterization"), QStringLiteral("阀门特性"), {QStringLiteral("valve characterization"), QStringLiteral("valve characteristic"), QStringLiteral("valve chara")}, {QStringLiteral("valve")}},
        {QStringLiteral("supply_pressure"), QStringLiteral("供气压力"), {QStringLiteral("supply pressure"), QStringLiteral("air supply pressure")}, {QStringLiteral("pressure")}},
        {QStringLiteral("final_assembly"), QStringLiteral("最终装配号"), {QStringLiteral("final assembly number"), QStringLiteral("final assembly num")}, {}},
        {QStringLiteral("unique_identifier"), QStringLiteral("唯一标识"), {QStringLiteral("unique identifier"), QStringLiteral("unique id")}, {QStringLiteral("device_id")}},
        {QStringLiteral("software_version"), QStringLiteral("软件版本"), {QStringLiteral("software version"), QStringLiteral("s w version"), QStringLiteral("sw version")}, {QStringLiteral("revision")}},
        {QStringLiteral("hardware_version"), QStringLiteral("硬件版本"), {QStringLiteral("hardware version"), QStringLiteral("h w version"), QStringLiteral("hw version")}, {QStringLiteral("revision")}},
        {QStringLiteral("long_tag"), QStringLiteral("长标签"), {QStringLiteral("long tag")}, {QStringLiteral("tag")}},
        {QStringLiteral("write_protect"), QStringLiteral("写保护"), {QStringLiteral("write protect"), QStringLiteral("write protection")}, {QStringLiteral("lock")}},
        {QStringLiteral("dynamic_assignment"), QStringLiteral("动态变量分配"), {QStringLiteral("dynamic variable assignment"), QStringLiteral("dynamic variables assignment")}, {QStringLiteral("dynamic_variable")}},
        {QStringLiteral("response_preambles"), QStringLiteral("响应前导符数量"), {QStringLiteral("response preamble"), QStringLiteral("response preambles"), QStringLiteral("number of response preambles")}, {}},
        {QStringLiteral("self_test"), QStringLiteral("自检"), {QStringLiteral("self test"), QStringLiteral("selftest")}, {}},
        {QStringLiteral("pv"), QStringLiteral("主变量"), {QStringLiteral("pv"), QStringLiteral("primary variable")}, {}},
        {QStringLiteral("sv"), QStringLiteral("第二变量"), {QStringLiteral("sv"), QStringLiteral("secondary variable")}, {}},
        {QStringLiteral("tv"), QStringLiteral("第三变量"), {QStringLiteral("tv"), QStringLiteral("tertiary variable")}, {}},
        {QStringLiteral("qv"), QStringLiteral("第四变量"), {QStringLiteral("qv"), QStringLiteral("quaternary variable")}, {}},
        {QStringLiteral("dynamic_variable"), QStringLiteral("动态变量"), {QStringLiteral("dynamic variable"), QStringLiteral("dynamic variables")}, {}},
        {QStringLiteral("device_variable"), QStringLiteral("设备变量"), {QStringLiteral("device variable"), QStringLiteral("device variables")}, {}},
        {QStringLiteral("process_variable"), QStringLiteral("过程变量"), {QStringLiteral("process variable"), QStringLiteral("process variables")}, {}},
        {QStringLiteral("urv"), QStringLiteral("量程上限"), {QStringLiteral("urv"), QStringLiteral("upper range value")}, {QStringLiteral("range")}},
        {QStringLiteral("lrv"), QStringLiteral("量程下限"), {QStringLiteral("lrv"), QStringLiteral("lower range value")}, {QStringLiteral("range")}},
        {QStringLiteral("usl"), QStringLiteral("传感器上限"), {QStringLiteral("usl"), QStringLiteral("upper sensor limit")}, {QStringLiteral("sensor")}},
        {QStringLiteral("lsl"), QStringLiteral("传感器下限"), {QStringLiteral("lsl"), QStringLiteral("lower sensor limit")}, {QStringLiteral("sensor")}},
        {QStringLiteral("loop_current"), QStringLiteral("回路电流"), {QStringLiteral("loop current"), QStringLiteral("pv current")}, {QStringLiteral("current")}},
        {QStringLiteral("current_output"), QStringLiteral("电流输出"), {QStringLiteral("current output")}, {QStringLiteral("current"), QStringLiteral("output")}},
        {QStringLiteral("analog_output"), QStringLiteral("模拟输出"), {QStringLiteral("analog output"), QStringLiteral("ao")}, {QStringLiteral("output")}},
        {QStringLiteral("digital_output"), QStringLiteral("数字输出"), {QStringLiteral("digital output"), QStringLiteral("do")}, {QStringLiteral("output")}},
        {QStringLiteral("current"), QStringLiteral("电流"), {QStringLiteral("current")}, {}},
        {QStringLiteral("range"), QStringLiteral("量程"), {QStringLiteral("range")}, {}},
        {QStringLiteral("span"), QStringLiteral("量程跨度"), {QStringLiteral("span")}, {}},
        {QStringLiteral("zero"), QStringLiteral("零点"), {QStringLiteral("zero")}, {}},
        {QStringLiteral("damping"), QStringLiteral("阻尼"), {QStringLiteral("damping"), QStringLiteral("damp")}, {}},
        {QStringLiteral("unit"), QStringLiteral("单位"), {QStringLiteral("unit"), QStringLiteral("units")}, {}},
        {QStringLiteral("burst"), QStringLiteral("突发模式"), {QStringLiteral("burst"), QStringLiteral("burst mode")}, {QStringLiteral("mode")}},
        {QStringLiteral("transfer_function"), QStringLiteral("传递函数"), {QStringLiteral("transfer function")}, {}},
        {QStringLiteral("dac"), QStringLiteral("DAC"), {QStringLiteral("dac")}, {}},
        {QStringLiteral("adc"), QStringLiteral("ADC"), {QStringLiteral("adc")}, {}},
        {QStringLiteral("gain"), QStringLiteral("增益"), {QStringLiteral("gain")}, {}},
        {QStringLiteral("sensor"), QStringLiteral("传感器"), {QStringLiteral("sensor")}, {}},
        {QStringLiteral("transducer"), QStringLiteral("换能器"), {QStringLiteral("transducer")}, {}},
        {QStringLiteral("input"), QStringLiteral("输入"), {QStringLiteral("input")}, {}},
        {QStringLiteral("output"), QStringLiteral("输出"), {QStringLiteral("output")}, {}},
        {QStringLiteral("configuration"), QStringLiteral("组态"), {QStringLiteral("configuration"), QStringLiteral("config")}, {}},
        {QStringLiteral("status"), QStringLiteral("状态"), {QStringLiteral("status")}, {}},
        {QStringLiteral("diagnostic"), QStringLiteral("诊断"), {QStringLiteral("diagnostic"), QStringLiteral("diagnostics")}, {}},
        {QStringLiteral("alarm"), QStringLiteral("报警"), {QStringLiteral("alarm"), QStringLiteral("alarms")}, {}},
        {QStringLiteral("alert"), QStringLiteral("告警"), {QStringLiteral("alert"), QStringLiteral("alerts")}, {}},
        {QStringLiteral("warning"), QStringLiteral("警告"), {QStringLiteral("warning"), QStringLiteral("warnings")}, {}},
        {QStringLiteral("fault"), QStringLiteral("故障"), {QStringLiteral("fault"), QStringLiteral("failure"), QStringLiteral("fail"), QStringLiteral("error")}, {}},
        {QStringLiteral("valve"), QStringLiteral("阀门"), {QStringLiteral("valve")}, {}},
        {QStringLiteral("travel"), QStringLiteral("行程"), {QStringLiteral("travel"), QStringLiteral("stroke")}, {}},
        {QStringLiteral("positioner"), QStringLiteral("定位器"), {QStringLiteral("positioner")}, {}},
        {QStringLiteral("actuator"), QStringLiteral("执行机构"), {QStringLiteral("actuator")}, {}},
        {QStringLiteral("setpoint"), QStringLiteral("设定值"), {QStringLiteral("setpoint"), QStringLiteral("set point")}, {}},
        {QStringLiteral("target"), QStringLiteral("目标值"), {QStringLiteral("target")}, {}},
        {QStringLiteral("pid"), QStringLiteral("PID"), {QStringLiteral("pid")}, {}},
        {QStringLiteral("proportional"), QStringLiteral("比例参数"), {QStringLiteral("proportional"), QStringLiteral("proportional gain")}, {}},
        {QStringLiteral("integral"), QStringLiteral("积分参数"), {QStringLiteral("integral")}, {}},
        {QStringLiteral("derivative"), QStringLiteral("微分参数"), {QStringLiteral("derivative")}, {}},
        {QStringLiteral("hysteresis"), QStringLiteral("回差"), {QStringLiteral("hysteresis")}, {}},
        {QStringLiteral("deadband"), QStringLiteral("死区"), {QStringLiteral("deadband"), QStringLiteral("dead band")}, {}},
        {QStringLiteral("friction"), QStringLiteral("摩擦"), {QStringLiteral("friction")}, {}},
        {QStringLiteral("seat"), QStringLiteral("阀座"), {QStringLiteral("seat")}, {}},
        {QStringLiteral("temperature"), QStringLiteral("温度"), {QStringLiteral("temperature"), QStringLiteral("temp")}, {}},
        {QStringLiteral("pressure"), QStringLiteral("压力"), {QStringLiteral("pressure")}, {}},
        {QStringLiteral("flow"), QStringLiteral("流量"), {QStringLiteral("flow")}, {}},
        {QStringLiteral("level"), QStringLiteral("液位"), {QStringLiteral("level")}, {}},
        {QStringLiteral("density"), QStringLiteral("密度"), {QStringLiteral("density")}, {}},
        {QStringLiteral("volume"), QStringLiteral("体积"), {QStringLiteral("volume")}, {}},
        {QStringLiteral("mass"), QStringLiteral("质量"), {QStringLiteral("mass")}, {}},
        {QStringLiteral("velocity"), QStringLiteral("速度"), {QStringLiteral("velocity")}, {}},
        {QStringLiteral("frequency"), QStringLiteral("频率"), {QStringLiteral("frequency")}, {}},
        {QStringLiteral("totalizer"), QStringLiteral("累积量"), {QStringLiteral("totalizer"), QStringLiteral("totaliser"), QStringLiteral("total")}, {}},
        {QStringLiteral("message"), QStringLiteral("消息"), {QStringLiteral("message")}, {}},
        {QStringLiteral("descriptor"), QStringLiteral("描述符"), {QStringLiteral("descriptor")}, {}},
        {QStringLiteral("tag"), QStringLiteral("标签"), {QStringLiteral("tag")}, {}},
        {QStringLiteral("date"), QStringLiteral("日期"), {QStringLiteral("date")}, {}},
        {QStringLiteral("device_id"), QStringLiteral("设备标识"), {QStringLiteral("device id"), QStringLiteral("device identifier")}, {}},
        {QStringLiteral("manufacturer"), QStringLiteral("制造商"), {QStringLiteral("manufacturer"), QStringLiteral("mfr")}, {}},
        {QStringLiteral("device_type"), QStringLiteral("设备类型"), {QStringLiteral("device type")}, {}},
        {QStringLiteral("revision"), QStringLiteral("修订版本"), {QStringLiteral("revision"), QStringLiteral("rev")}, {}},
        {QStringLiteral("serial_number"), QStringLiteral("序列号"), {QStringLiteral("serial number"), QStringLiteral("serial num"), QStringLiteral("serial no")}, {}},
        {QStringLiteral("factory_number"), QStringLiteral("出厂编号"), {QStringLiteral("factory number"), QStringLiteral("factory num")}, {}},
        {QStringLiteral("display"), QStringLiteral("显示"), {QStringLiteral("display")}, {}},
        {QStringLiteral("mode"), QStringLiteral("模式"), {QStringLiteral("mode")}, {}},
        {QStringLiteral("password"), QStringLiteral("密码"), {QStringLiteral("password")}, {}},
        {QStringLiteral("lock"), QStringLiteral("锁定"), {QStringLiteral("lock")}, {}},
        {QStringLiteral("communication"), QStringLiteral("通信"), {QStringLiteral("communication"), QStringLiteral("communications"), QStringLiteral("comm")}, {}},
        {QStringLiteral("supply_voltage"), QStringLiteral("供电电压"), {QStringLiteral("supply voltage"), QStringLiteral("power supply voltage")}, {}},
        {QStringLiteral("battery"), QStringLiteral("电池"), {QStringLiteral("battery")}, {}},
        {QStringLiteral("clock"), QStringLiteral("时钟"), {QStringLiteral("clock")}, {}},
        {QStringLiteral("time"), QStringLiteral("时间"), {QStringLiteral("time")}, {}},
    };
    // The array is local to this call, so the list keeps its own copies of the entries in the same
    // order.
    QList<SemanticConcept> list;
    // 108 is the number of entries in the array, so the list allocates once; a different number
    // changes only the allocation, not the content.
    list.reserve(108);
    for (const SemanticConcept &entry : concepts)
        list.append(entry);
    return list;
}

} // namespace

// Returns the single shared table; the reference stays valid for the rest of the program and
// cannot be used to change the table.
const QList<SemanticConcept> &semanticVocabulary()
{
    // A function-local static is built on the first call only, and C++ makes concurrent first
    // calls wait for that single initialisation.
    static const QList<SemanticConcept> vocabulary = buildVocabulary();
    return vocabulary;
}

// When this returns an empty QString, for example for DD, vendor or extended numbers, a caller
// that needs a title has to supply its own.
QString standardCommandTitle(int command)
{
    switch (command) {
    // CMD 0 takes no request data, and it is the only command the frame builder will send in a
    // short frame when addressMode is not 1.
    case 0:
        return QStringLiteral("读取唯一标识");
    case 1:
        return QStringLiteral("读取主变量");
    case 2:
        return QStringLiteral("读取回路电流与量程百分比");
    // This title is the dynamic_loop_current concept title with 读取 in front.
    case 3:
        return QStringLiteral("读取动态变量与回路电流");
    // CMD 6 is filled from two form fields: the polling address and the loop current mode.
    case 6:
        return QStringLiteral("写入轮询地址");
    case 7:
        return QStringLiteral("读取回路组态");
    case 8:
        return QStringLiteral("读取动态变量分类");
    // CMD 9 asks for 1-8 device variable codes, taken from a code list field.
    case 9:
        return QStringLiteral("读取设备变量与状态");
    // CMD 11 searches by the short tag, packed as 8 characters into 6 bytes.
    case 11:
        return QStringLiteral("按标签读取唯一标识");
    case 12:
        return QStringLiteral("读取设备消息");
    // Like CMD 3, this title is a concept title (tag_descriptor_date) with 读取 in front.
    case 13:
        return QStringLiteral("读取标签、描述符与日期");
    case 14:
        return QStringLiteral("读取主变量传感器信息");
    case 15:
        return QStringLiteral("读取设备输出信息");
    case 16:
        return QStringLiteral("读取最终装配号");
    case 17:
        return QStringLiteral("写入消息");
    // CMD 18 writes all three values in one 21-byte request.
    case 18:
        return QStringLiteral("写入标签、描述符与日期");
    case 19:
        return QStringLiteral("写入最终装配号");
    case 20:
        return QStringLiteral("读取长标签");
    case 21:
        return QStringLiteral("按长标签读取唯一标识");
    // CMD 21 and 22 share one 32-character field: CMD 22 writes the long tag, while CMD 21 uses it
    // as the search key.
    case 22:
        return QStringLiteral("写入长标签");
    case 33:
        return QStringLiteral("读取设备变量");
    case 34:
        return QStringLiteral("写入主变量阻尼");
    case 35:
        return QStringLiteral("写入主变量量程");
    // CMD 36, 37, 41 and 42 have a title but no request form and no length rule, so any request
    // data passes the size check.
    case 36:
        return QStringLiteral("设置主变量量程上限");
    case 37:
        return QStringLiteral("设置主变量量程下限");
    // CMD 38 may go out empty or with 2 counter bytes; when the data is empty, the frame builder
    // inserts a known counter.
    case 38:
        return QStringLiteral("复位组态变化标志");
    // CMD 40 carries one real value, and the form's default 0.0 is the value that leaves fixed
    // mode.
    case 40:
        return QStringLiteral("进入或退出固定电流模式");
    case 41:
        return QStringLiteral("执行自检");
    case 42:
        return QStringLiteral("复位设备");
    case 43:
        return QStringLiteral("设置主变量零点");
    case 44:
        return QStringLiteral("写入主变量单位");
    // CMD 45 and 46 each send the externally measured output as one real value.
    case 45:
        return QStringLiteral("微调回路电流零点");
    case 46:
        return QStringLiteral("微调回路电流增益");
    // CMD 47 sends one code chosen from the transfer function list, 0 by default.
    case 47:
        return QStringLiteral("写入主变量传递函数");
    // CMD 48 may be empty or carry the full 9-25 bytes of status from the previous CMD 48 reply.
    case 48:
        return QStringLiteral("读取附加设备状态");
    case 50:
        return QStringLiteral("读取动态变量分配");
    // CMD 81 takes one device variable code.
    case 81:
        return QStringLiteral("读取设备变量校正规则");
    // CMD 82 combines the variable, trim point, unit and applied value in 7 bytes.
    case 82:
        return QStringLiteral("写入设备变量校正点");
    // CMD 105, 108 and 109 all end in a burst message number, and each also accepts a shorter
    // compatibility format.
    case 105:
        return QStringLiteral("读取 Burst 配置");
    case 108:
        return QStringLiteral("写入 Burst 命令号");
    case 109:
        return QStringLiteral("控制 Burst 模式");
    // Numbers between the listed ones, such as 4, 5 or 10, get no title.
    default:
        return QString();
    }
}
