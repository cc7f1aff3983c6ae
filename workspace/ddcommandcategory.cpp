/*
 * Sorts a command into a group and subgroup by testing in a fixed order. Vendor or unnumbered
 * commands come first, then writes, then actions or calibration and service words, then
 * process-variable numbers or words, then status words. Device information is the fallback. Word
 * tests are substring matches against one lower-cased string built from the title, the DD name and
 * the request and response item names.
 */
#include "workspace/ddcommandcategory.h"

#include <initializer_list>

namespace {

bool containsAny(const QString &text, std::initializer_list<const char16_t *> words)
{
    for (const char16_t *word : words) {
        if (text.contains(QString::fromUtf16(word)))
            return true;
    }
    return false;
}

} // namespace

DdCommandCategory commandCategory(const HartCommandDefinition &command)
{
    // Lower-casing lets "Calibrate" match "calibr"; the Chinese words are unaffected.
    const QString text = QStringLiteral("%1 %2 %3 %4")
                             .arg(command.title, command.ddName, command.ddRequestNames, command.ddResponseNames)
                             .toLower();
    const int number = command.commandNumber;
    // A vendor command numbered 130 goes here but vendor command 48 falls through. Any command
    // with a negative number lands here whatever its class.
    if ((command.commandClass == QLatin1String("DD Vendor") && number > 48) || number < 0) {
        const QString key = command.ddRevision;
        return {QStringLiteral("厂商功能"), key.isEmpty() ? QStringLiteral("设备专用命令") : key};
    }
    // A write goes to 设备设置 even when its text mentions calibration or status, because this test
    // runs before the word tests.
    if (command.kind.compare(QLatin1String("write"), Qt::CaseInsensitive) == 0) {
        return {QStringLiteral("设备设置"),
                containsAny(text, {u"range", u"量程"}) ? QStringLiteral("量程与输出") : QStringLiteral("基本组态")};
    }
    if (command.kind.compare(QLatin1String("action"), Qt::CaseInsensitive) == 0
        || containsAny(text, {u"calibr", u"trim", u"reset", u"校准", u"诊断"})) {
        return {QStringLiteral("诊断与服务"), containsAny(text, {u"calibr", u"trim", u"校准"})
                                                ? QStringLiteral("校准与微调")
                                                : QStringLiteral("设备服务")};
    }
    // Commands 1, 2, 3, 9 and 33 count as process variables unless an earlier test caught them.
    // "pv" matches as a substring anywhere in the text.
    if (number == 1 || number == 2 || number == 3 || number == 9 || number == 33
        || containsAny(text, {u"variable", u"pv", u"变量"}))
        return {QStringLiteral("在线参数"), QStringLiteral("过程变量")};
    if (containsAny(text, {u"status", u"状态"}))
        return {QStringLiteral("诊断与服务"), QStringLiteral("设备状态")};
    return {QStringLiteral("在线参数"), QStringLiteral("设备信息")};
}
