/*
 * Turns DD item identifiers and their English and Chinese labels into short Chinese display text.
 * translateDdLabel chooses the source text. It prefers the DD's own Chinese label when
 * isPlausibleDdLabel accepts it, passing it through normalizeRevisionLabel. Otherwise it hands the
 * English label or the cleaned identifier to translateDdPhrase, which tries a whole-phrase
 * glossary and then a word-by-word glossary. Results over kMaxTranslationLength are rejected, and
 * the code falls back to the identifier's translation, the raw English label, or humanizeDdName.
 * Both glossaries are function-local statics, built once on first use.
 */
#include "workspace/ddlabeltranslation.h"

#include "hart/hartcommanddefinition.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Length limit in QChar units for a usable translation. In translateDdLabel, a longer result is
// treated like a failed translation and triggers the fallbacks.
constexpr int kMaxTranslationLength = 32;

// Whole phrases first: these read better than a word-by-word rendering.
const QHash<QString, QString> &phraseGlossary()
{
    // Each row lists one Chinese text and every English spelling that maps to it. The table is
    // inverted here so lookups go from English phrase to Chinese, built once on first call through
    // a static initialised by an immediately invoked lambda.
    static const QHash<QString, QString> glossary = [] {
        // The English keys are lowercase, single-spaced and free of underscores because
        // translateDdPhrase looks up its normalized text, which has exactly that form. A key with
        // capitals or underscores could never match.
        const QList<QPair<QString, QStringList>> rows = {
            {QStringLiteral("设备主菜单"), {QStringLiteral("device root menu")}},
            {QStringLiteral("设备根菜单"), {QStringLiteral("device root")}},
            {QStringLiteral("主菜单"), {QStringLiteral("main menu")}},
            {QStringLiteral("报警设置组"), {QStringLiteral("alarm setting group")}},
            {QStringLiteral("PV 报警配置"), {QStringLiteral("alarm pvconf")}},
            {QStringLiteral("温度报警配置"), {QStringLiteral("alarm tempconf")}},
            {QStringLiteral("量程上限"), {QStringLiteral("upper range limit"), QStringLiteral("upper range value")}},
            {QStringLiteral("量程下限"), {QStringLiteral("lower range limit"), QStringLiteral("lower range value")}},
            {QStringLiteral("基本设置"), {QStringLiteral("basic setup")}},
            {QStringLiteral("设备信息"), {QStringLiteral("device information"), QStringLiteral("device info")}},
            {QStringLiteral("过程变量"), {QStringLiteral("process variables")}},
            {QStringLiteral("输入校准"), {QStringLiteral("input calibration")}},
            {QStringLiteral("零点与量程调整"),
             {QStringLiteral("zero span adjustment"), QStringLiteral("zero span adjustment menu")}},
            {QStringLiteral("自动零点/量程调整"), {QStringLiteral("angle adjust method")}},
            {QStringLiteral("手动零点/量程调整"), {QStringLiteral("manual adjust method")}},
            {QStringLiteral("总行程"), {QStringLiteral("total stroke menu")}},
            {QStringLiteral("更新总行程"), {QStringLiteral("update total stroke method")}},
            {QStringLiteral("更新循环次数"), {QStringLiteral("update cycle count method")}},
            {QStringLiteral("更新粘滑参数"), {QStringLiteral("update stick slip method")}},
            {QStringLiteral("更新行程直方图"), {QStringLiteral("update travel histogram method")}},
            {QStringLiteral("清除行程直方图"), {QStringLiteral("clear travel histogram method")}},
            {QStringLiteral("更新关断次数"), {QStringLiteral("update shutoff count method")}},
            {QStringLiteral("更新最大行程速度"), {QStringLiteral("update max tvl speed method")}},
            {QStringLiteral("更新诊断参数"), {QStringLiteral("update diag param method")}},
            {QStringLiteral("行程截止"), {QStringLiteral("travel cutoff")}},
            {QStringLiteral("保存与加载"), {QStringLiteral("save load")}},
            {QStringLiteral("恢复出厂设置"), {QStringLiteral("factory reset")}},
            {QStringLiteral("回路测试"), {QStringLiteral("loop test")}},
            {QStringLiteral("流量特性"), {QStringLiteral("flow type")}},
            {QStringLiteral("阀门系统"), {QStringLiteral("valve system")}},
            {QStringLiteral("序列号"), {QStringLiteral("serial number")}},
            {QStringLiteral("HART 通用修订"), {QStringLiteral("universal revision"), QStringLiteral("universal rev")}},
            {QStringLiteral("设备修订"),
             {QStringLiteral("field device revision"), QStringLiteral("field device rev"),
              QStringLiteral("fld dev revision"), QStringLiteral("fld dev rev"), QStringLiteral("transmitter revision")}},
            {QStringLiteral("软件修订"), {QStringLiteral("software rev"), QStringLiteral("software revision")}},
            {QStringLiteral("软件版本"), {QStringLiteral("software ver")}},
            {QStringLiteral("硬件修订"), {QStringLiteral("hardware rev"), QStringLiteral("hardware revision")}},
            {QStringLiteral("设备修订信息"), {QStringLiteral("device revisions")}},
        };
        // If two rows listed the same English spelling, the later row's insert would overwrite the
        // earlier one.
        QHash<QString, QString> table;
        // Every alternative spelling of a row becomes its own key with the same Chinese value, so
        // "upper range limit" and "upper range value" both resolve to one text.
        for (const auto &row : rows) {
            for (const QString &phrase : row.second)
                table.insert(phrase, row.first);
        }
        return table;
    }();
    return glossary;
}

const QHash<QString, QString> &wordGlossary()
{
    // Keyed by single lowercase English words. Several keys deliberately share one Chinese value
    // (setting/settings/setup, max/maximum), so spelling variants render alike.
    static const QHash<QString, QString> glossary = [] {
        // Keys are plain ASCII literals, converted with fromLatin1 below. They must stay lowercase
        // to match the lowercased words of translateDdPhrase.
        const QList<QPair<const char *, QString>> rows = {
            {"device", QStringLiteral("设备")},        {"root", QStringLiteral("根")},
            {"main", QStringLiteral("主")},            {"menu", QStringLiteral("菜单")},
            {"page", QStringLiteral("页面")},          {"group", QStringLiteral("组")},
            {"window", QStringLiteral("窗口")},        {"setup", QStringLiteral("设置")},
            {"setting", QStringLiteral("设置")},       {"settings", QStringLiteral("设置")},
            {"config", QStringLiteral("配置")},        {"configuration", QStringLiteral("配置")},
            {"basic", QStringLiteral("基本")},         {"maintenance", QStringLiteral("维护")},
            {"information", QStringLiteral("信息")},   {"info", QStringLiteral("信息")},
            {"review", QStringLiteral("参数总览")},    {"status", QStringLiteral("状态")},
            {"diagnostic", QStringLiteral("诊断")},    {"diagnostics", QStringLiteral("诊断")},
            {"alarm", QStringLiteral("报警")},         {"alert", QStringLiteral("报警")},
            {"failure", QStringLiteral("故障")},       {"failures", QStringLiteral("故障")},
            {"critical", QStringLiteral("严重")},      {"warning", QStringLiteral("警告")},
            {"input", QStringLiteral("输入")},         {"output", QStringLiteral("输出")},
            {"in", QStringLiteral("输入")},            {"out", QStringLiteral("输出")},
            {"calibration", QStringLiteral("校准")},   {"adjustment", QStringLiteral("调整")},
            {"range", QStringLiteral("量程")},         {"zero", QStringLiteral("零点")},
            {"span", QStringLiteral("量程")},          {"trim", QStringLiteral("校正")},
            {"sensor", QStringLiteral("传感器")},      {"temperature", QStringLiteral("温度")},
            {"pressure", QStringLiteral("压力")},      {"flow", QStringLiteral("流量")},
            {"level", QStringLiteral("物位")},         {"density", QStringLiteral("密度")},
            {"valve", QStringLiteral("阀门")},         {"positioner", QStringLiteral("定位器")},
            {"actuator", QStringLiteral("执行机构")},  {"control", QStringLiteral("控制")},
            {"travel", QStringLiteral("行程")},        {"stroke", QStringLiteral("行程")},
            {"transmission", QStringLiteral("变送")},  {"simulation", QStringLiteral("仿真")},
            {"save", QStringLiteral("保存")},          {"load", QStringLiteral("加载")},
            {"read", QStringLiteral("读取")},          {"write", QStringLiteral("写入")},
            {"method", QStringLiteral("方法")},        {"test", QStringLiteral("测试")},
            {"reset", QStringLiteral("复位")},         {"clear", QStringLiteral("清除")},
            {"mode", QStringLiteral("模式")},          {"burst", QStringLiteral("突发")},
            {"display", QStringLiteral("显示")},       {"unit", QStringLiteral("单位")},
            {"damping", QStringLiteral("阻尼")},       {"tag", QStringLiteral("位号")},
            {"descriptor", QStringLiteral("描述符")},  {"date", QStringLiteral("日期")},
            {"manufacturer", QStringLiteral("厂商")},  {"revision", QStringLiteral("修订")},
            {"software", QStringLiteral("软件")},      {"serial", QStringLiteral("序列")},
            {"number", QStringLiteral("号")},          {"totalizer", QStringLiteral("累积量")},
            {"threshold", QStringLiteral("阈值")},     {"enabled", QStringLiteral("启用")},
            {"high", QStringLiteral("高")},            {"low", QStringLiteral("低")},
            {"upper", QStringLiteral("上限")},         {"lower", QStringLiteral("下限")},
            {"limit", QStringLiteral("限值")},         {"value", QStringLiteral("值")},
            {"maximum", QStringLiteral("最大")},       {"minimum", QStringLiteral("最小")},
            {"max", QStringLiteral("最大")},           {"min", QStringLiteral("最小")},
            {"time", QStringLiteral("时间")},          {"speed", QStringLiteral("速度")},
            {"cycle", QStringLiteral("循环")},         {"count", QStringLiteral("次数")},
            {"user", QStringLiteral("用户")},          {"defined", QStringLiteral("自定义")},
            {"parameters", QStringLiteral("参数")},    {"parameter", QStringLiteral("参数")},
        };
        QHash<QString, QString> table;
        for (const auto &row : rows)
            table.insert(QString::fromLatin1(row.first), row.second);
        return table;
    }();
    return glossary;
}

// The text trimmed and without NUL characters, which some DD string tables leave in.
QString cleanedLabel(const QString &text)
{
    // NULs are removed before trimming because trimmed() does not treat NUL as whitespace. Text
    // like "Tag  \0\0" only loses its trailing spaces once the NULs are gone.
    QString cleaned = text;
    cleaned.remove(QChar(0));
    return cleaned.trimmed();
}

// The identifier without a generated numeric tail (_001), unless that is all it holds.
QString cleanedIdentifier(const QString &name)
{
    // Matches an underscore followed by three or more digits at the very end. "valve_travel_001"
    // loses "_001", while "alarm_12" is kept because two digits are too few.
    static const QRegularExpression numericTail(QStringLiteral("_\\d{3,}$"));
    QString cleaned = name.trimmed();
    cleaned.remove(numericTail);
    // If stripping leaves nothing, the original, untrimmed name is returned so the caller never
    // gets an empty identifier.
    return cleaned.isEmpty() ? name : cleaned;
}

} // namespace

// Normalizes the text, looks the whole result up in the phrase glossary, and otherwise renders it
// word by word from the word glossary. Example: "UpperRangeValue" becomes "upper range value", a
// phrase hit.
QString translateDdPhrase(const QString &text)
{
    // Inserts a space at each lowercase-to-uppercase boundary. This must run before toLower, which
    // erases that boundary.
    static const QRegularExpression camelCase(QStringLiteral("([a-z])([A-Z])"));
    // Drops these tokens as whole words, case-insensitively, including "data" with any digits.
    // Underscores are replaced first because "_" is a word character, and "svp_upper" would
    // otherwise have no word boundary around "svp".
    static const QRegularExpression noiseWords(QStringLiteral("\\b(?:svp|vf|ed|compat|data\\d*)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    // Splits a word like "alarm2" into a glossary stem and a digit suffix that is appended to the
    // Chinese text unchanged.
    static const QRegularExpression stemAndDigits(QStringLiteral("^([a-z]+)(\\d+)$"));

    QString normalized = text;
    normalized.replace(camelCase, QStringLiteral("\\1 \\2"));
    normalized.replace(QLatin1Char('_'), QLatin1Char(' '));
    normalized.remove(noiseWords);
    // simplified() collapses the gaps left by removed noise words, so the phrase lookup sees
    // single spaces.
    normalized = normalized.simplified().toLower();
    if (normalized.isEmpty())
        return QString();

    // Only an exact match of the entire normalized text counts; partial phrases fall through to
    // the word-by-word pass.
    const auto phrase = phraseGlossary().constFind(normalized);
    if (phrase != phraseGlossary().constEnd())
        return phrase.value();

    const QHash<QString, QString> &words = wordGlossary();
    QString rendered;
    bool anyKnown = false;
    // Words are concatenated without separators, as the rendering is Chinese.
    for (const QString &word : normalized.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString stem = word;
        QString suffix;
        const QRegularExpressionMatch match = stemAndDigits.match(word);
        if (match.hasMatch()) {
            stem = match.captured(1);
            suffix = match.captured(2);
        }
        const auto known = words.constFind(stem);
        if (known != words.constEnd()) {
            rendered += known.value() + suffix;
            anyKnown = true;
        } else if (stem.size() > 4) {
            rendered += stem + suffix;
        } else {
            rendered += stem.toUpper() + suffix;
        }
    }
    // At least one glossary word is required; text made only of unknown words yields an empty
    // string, which callers treat as no translation.
    return anyKnown ? rendered : QString();
}

// Rejects text that looks like a format specifier or single letter ("%5.2f", "x"), help wording, a
// name ending in three or more digits, text longer than 56 characters, or more than seven words
// after cleaning.
bool isPlausibleDdLabel(const QString &text)
{
    static const QRegularExpression formatOrLetter(QStringLiteral("^%?[-+ #0-9.]*[a-zA-Z]$"));
    static const QRegularExpression helpWording(
        QStringLiteral("\\b(?:defines?|usable\\s+value|with\\s+respect|measured)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // A trailing run of three or more digits suggests a generated identifier rather than a label.
    static const QRegularExpression numericEnd(QStringLiteral("\\d{3,}$"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));

    const QString label = cleanedLabel(text);
    if (label.isEmpty() || label.size() > 56)
        return false;
    if (formatOrLetter.match(label).hasMatch() || helpWording.match(label).hasMatch()
        || numericEnd.match(label).hasMatch())
        return false;
    return label.split(blanks, Qt::SkipEmptyParts).size() <= 7;
}

// Removes whitespace, underscores and hyphens, then compares the whole compact text
// case-insensitively with each spelling. For example, "软件 rev" compacts to "软件rev" and matches
// "软件REV". Anything else is returned cleaned but otherwise unchanged.
QString normalizeRevisionLabel(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s_-]+"));
    static const QList<QPair<QStringList, QString>> spellings = {
        {{QStringLiteral("软件REV"), QStringLiteral("软件REVISION")}, QStringLiteral("软件修订")},
        {{QStringLiteral("软件VER"), QStringLiteral("软件VERSION")}, QStringLiteral("软件版本")},
        {{QStringLiteral("硬件REV"), QStringLiteral("硬件REVISION")}, QStringLiteral("硬件修订")},
    };
    const QString label = cleanedLabel(text);
    QString compact = label;
    compact.remove(separators);
    for (const auto &row : spellings) {
        for (const QString &spelling : row.first) {
            if (compact.compare(spelling, Qt::CaseInsensitive) == 0)
                return row.second;
        }
    }
    return label;
}

// Tries sources in order and accepts the first non-empty translation within kMaxTranslationLength.
// Example: with no usable Chinese label and English label "Upper Range Value", the phrase glossary
// supplies the result directly.
QString translateDdLabel(const QString &name, const QString &labelEn, const QString &labelZh)
{
    if (isPlausibleDdLabel(labelZh))
        return normalizeRevisionLabel(labelZh);

    const QString identifier = cleanedIdentifier(name);
    // A rejected English label, or an empty one, falls back to the identifier as the text to
    // translate.
    const QString basis = isPlausibleDdLabel(labelEn) ? cleanedLabel(labelEn) : identifier;
    QString translated = translateDdPhrase(basis);
    // The retry only runs when the identifier differs from the basis; translating the same text
    // again would give the same over-long result.
    if (translated.size() > kMaxTranslationLength && basis != identifier)
        translated = translateDdPhrase(identifier);
    if (!translated.isEmpty() && translated.size() <= kMaxTranslationLength)
        return translated;

    // Raw English is shown only if it came from a plausible label of acceptable length. Otherwise
    // the identifier goes to humanizeDdName.
    if (basis == identifier || basis.size() > kMaxTranslationLength)
        return humanizeDdName(identifier);
    return basis;
}
