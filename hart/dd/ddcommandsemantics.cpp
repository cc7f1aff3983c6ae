/*
 * Turns DD command names, labels and field lists into Chinese command titles, each paired with a
 * note of where the title came from. ddCommandVerb finds a verb in a command's identifier words.
 * verbTitle joins that verb to an object phrase. chooseDdCommandTitle tries its sources in a fixed
 * order and falls back on fieldLabelSummary and then vocabularyPhrase. methodActionSemantics and
 * valveCurveSemantics build the DdCommandSemantics that chooseDdCommandTitle ranks above any
 * inferred title, and they add cautions for actions that move the valve or overwrite device data.
 */
#include "hart/dd/ddcommandsemantics.h"

#include "hart/dd/hartddhelpers.h"
#include "hart/hartsemanticvocabulary.h"

#include <QSet>

#include <algorithm>

const QRegularExpression &curvePointPattern()
{
    // Static, so it is compiled once. The point must be bounded by underscores or the ends of the
    // name: "valve_in3" matches with groups "in" and "3", but "input3" does not. Matching ignores
    // case, so group 1 may come back as "IN".
    static const QRegularExpression pattern(QStringLiteral("(?:^|_)(in|out)(\\d+)(?:_|$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

bool containsCjk(const QString &text)
{
    for (const QChar c : text) {
        // Only CJK Extension A (U+3400–U+4DBF) and the basic ideograph block (U+4E00–U+9FFF)
        // count. Kana, Hangul and characters outside the BMP, which arrive as surrogate pairs,
        // give false.
        const char16_t u = c.unicode();
        if ((u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF))
            return true;
    }
    return false;
}

bool containsKeyword(const QString &words, const QString &keyword)
{
    // Only the keyword is lowered and simplified here; words is used as given, so callers pass it
    // already split into space-separated words.
    const QString k = keyword.toLower().simplified();
    if (words.isEmpty() || k.isEmpty())
        return false;
    // The spaces around both sides make this a whole-word match: "set" is not found in "reset
    // mode", because " set " does not occur in " reset mode ".
    return (QLatin1Char(' ') + words + QLatin1Char(' ')).contains(QLatin1Char(' ') + k + QLatin1Char(' '));
}

bool containsAnyKeyword(const QString &words, const QStringList &keywords)
{
    // Gives false for an empty keyword list.
    return std::any_of(keywords.begin(), keywords.end(),
                       [&words](const QString &keyword) { return containsKeyword(words, keyword); });
}

DdCommandVerb ddCommandVerb(const QString &name, const QString &accessKind)
{
    struct VerbGroup
    {
        QStringList keywords;
        DdCommandVerb verb;
    };
    // Earlier groups win: a name with both reset and read is a reset.
    static const QList<VerbGroup> groups = {
        {{QStringLiteral("reset"), QStringLiteral("restart")}, DdVerbReset},
        {{QStringLiteral("clear"), QStringLiteral("erase")}, DdVerbClear},
        {{QStringLiteral("restore")}, DdVerbRestore},
        {{QStringLiteral("calibrate"), QStringLiteral("calibration"), QStringLiteral("calib")}, DdVerbCalibrate},
        {{QStringLiteral("trim")}, DdVerbTrim},
        {{QStringLiteral("adjust"), QStringLiteral("adjustment")}, DdVerbAdjust},
        {{QStringLiteral("read"), QStringLiteral("get"), QStringLiteral("query"), QStringLiteral("fetch")}, DdVerbRead},
        {{QStringLiteral("write"), QStringLiteral("set"), QStringLiteral("put"), QStringLiteral("update"),
          QStringLiteral("configure")},
         DdVerbWrite},
        {{QStringLiteral("enable")}, DdVerbEnable},
        {{QStringLiteral("disable")}, DdVerbDisable},
        {{QStringLiteral("start"), QStringLiteral("begin")}, DdVerbStart},
        {{QStringLiteral("stop"), QStringLiteral("end")}, DdVerbStop},
        {{QStringLiteral("enter")}, DdVerbEnter},
        {{QStringLiteral("exit")}, DdVerbExit},
        {{QStringLiteral("test"), QStringLiteral("selftest")}, DdVerbTest},
    };
    // If the name splits into the words reset, read and counter, the reset group comes first in
    // the list and wins.
    const QString words = splitIdentifierWords(name);
    for (const VerbGroup &group : groups) {
        if (containsAnyKeyword(words, group.keywords))
            return group.verb;
    }
    // The access kind is used only when no keyword group matched the name, so a name containing
    // "set" is a write even when the access kind says read.
    const QString kind = splitIdentifierWords(accessKind);
    if (containsKeyword(kind, QStringLiteral("read")))
        return DdVerbRead;
    if (containsKeyword(kind, QStringLiteral("write")))
        return DdVerbWrite;
    return DdVerbOther;
}

QString verbTitle(DdCommandVerb verb, const QString &object)
{
    // An empty object takes this generic vendor-parameter phrase. The generic lambda swaps in a
    // verb-specific noun only in that case, or when the object already equals the fallback.
    const QString fallback = QStringLiteral("厂商参数");
    QString target = object.isEmpty() ? fallback : object;
    // Some verbs read better with their own generic object than with "厂商参数".
    const auto generic = [&](const QString &replacement) {
        if (target == fallback)
            target = replacement;
    };
    switch (verb) {
    case DdVerbRead:
        return QStringLiteral("读取%1").arg(target);
    case DdVerbWrite:
        return QStringLiteral("写入%1").arg(target);
    case DdVerbReset:
        generic(QStringLiteral("设备"));
        return QStringLiteral("复位%1").arg(target);
    case DdVerbClear:
        return QStringLiteral("清除%1").arg(target);
    case DdVerbRestore:
        return QStringLiteral("恢复%1").arg(target);
    case DdVerbCalibrate:
        generic(QStringLiteral("设备"));
        return QStringLiteral("校准%1").arg(target);
    case DdVerbTrim:
        generic(QStringLiteral("设备"));
        return QStringLiteral("微调%1").arg(target);
    case DdVerbAdjust:
        return QStringLiteral("调整%1").arg(target);
    case DdVerbEnable:
        generic(QStringLiteral("功能"));
        return QStringLiteral("启用%1").arg(target);
    case DdVerbDisable:
        generic(QStringLiteral("功能"));
        return QStringLiteral("停用%1").arg(target);
    case DdVerbStart:
        return QStringLiteral("启动%1").arg(target);
    case DdVerbStop:
        return QStringLiteral("停止%1").arg(target);
    case DdVerbEnter:
        generic(QStringLiteral("设备模式"));
        return QStringLiteral("进入%1").arg(target);
    case DdVerbExit:
        generic(QStringLiteral("设备模式"));
        return QStringLiteral("退出%1").arg(target);
    case DdVerbTest:
        // A self-test object gives "执行自检" rather than the awkward "测试自检".
        if (target == QStringLiteral("自检"))
            return QStringLiteral("执行自检");
        return QStringLiteral("测试%1").arg(target);
    case DdVerbOther:
        return QStringLiteral("执行%1").arg(target);
    }
    // Reached only for a value outside the enum, because every enumerator returns inside the
    // switch.
    return QStringLiteral("执行厂商参数");
}

QString fieldLabelSummary(const QList<HartPayloadField> &fields)
{
    // Padding words must be whole underscore-delimited segments, optionally followed by digits:
    // "reserved2" and "a_spare_b" match, "spares" does not.
    static const QRegularExpression padding(QStringLiteral("(?:^|_)(?:dummy|reserved|padding|spare)\\d*(?:_|$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList labels;
    for (const HartPayloadField &field : fields) {
        // The cap is checked before each field, so at most six labels are ever joined.
        if (labels.size() >= 6)
            break;
        if (padding.match(field.name).hasMatch())
            continue;
        const QString label = payloadFieldLabel(field);
        // Empty labels and repeated labels are skipped, so two fields that share a label count
        // once.
        if (!label.isEmpty() && !labels.contains(label))
            labels.append(label);
    }
    // This is empty when every field is padding or unlabeled, which sends chooseDdCommandTitle on
    // to its next rule.
    return labels.join(QStringLiteral("、"));
}

QString vocabularyPhrase(const QString &text)
{
    const QString words = splitIdentifierWords(text);
    QSet<QString> used;
    QStringList labels;
    for (const SemanticConcept &entry : semanticVocabulary()) {
        // Once a concept matches, its own key and every key it covers are marked used. A broader
        // concept therefore suppresses narrower ones listed after it, so the order of the
        // vocabulary matters.
        if (used.contains(entry.key) || !containsAnyKeyword(words, entry.phrases))
            continue;
        // Past four labels, matches still mark their keys used but add no text.
        if (!labels.contains(entry.label) && labels.size() < 4)
            labels.append(entry.label);
        used.insert(entry.key);
        for (const QString &covered : entry.covers)
            used.insert(covered);
    }
    return labels.join(QStringLiteral("、"));
}

DdCommandTitleChoice chooseDdCommandTitle(int commandNumber, const QString &name, const QString &accessKind,
                                          const QString &requestNames, const QString &responseNames,
                                          const QString &labelZh, const QString &labelEn,
                                          const QString &firstFieldLabel, const QList<HartPayloadField> &fields,
                                          const DdCommandSemantics &semantics)
{
    // A name that already contains Chinese is taken as written, ahead of even the standard command
    // title.
    if (containsCjk(name.trimmed()))
        return {name.trimmed(), QStringLiteral("DD 原文")};
    const QString standard = standardCommandTitle(commandNumber);
    if (!standard.isEmpty())
        return {standard, QStringLiteral("标准命令号")};
    // labelZh must actually contain CJK characters; English text stored there is skipped.
    if (containsCjk(labelZh))
        return {labelZh.trimmed(), QStringLiteral("DD 标签")};
    if (!semantics.title.isEmpty())
        return {semantics.title, semantics.basis};

    // From here on, every title is a verb plus an object phrase, and the verb is computed once for
    // all the remaining rules.
    const DdCommandVerb verb = ddCommandVerb(name, accessKind);
    const QString summary = fieldLabelSummary(fields);
    if (!summary.isEmpty())
        return {verbTitle(verb, summary), QStringLiteral("DD 字段标签")};
    if (!labelEn.trimmed().isEmpty())
        return {verbTitle(verb, labelEn.trimmed()), QStringLiteral("DD 标签(en)")};
    if (containsCjk(firstFieldLabel))
        return {verbTitle(verb, firstFieldLabel.trimmed()), QStringLiteral("DD 变量标签")};
    // This is the last resort. If vocabularyPhrase finds nothing, verbTitle gets an empty object
    // and the result is, for example, "读取厂商参数".
    const QString text = QStringLiteral("%1 %2 %3").arg(name, requestNames, responseNames);
    return {verbTitle(verb, vocabularyPhrase(text)), QStringLiteral("DD 语义推测")};
}

DdCommandSemantics methodActionSemantics(const DdMethod &method, int index, int count)
{
    // The display text prefers the Chinese label, then the English label, then the raw name.
    const QString display = !method.labelZh.isEmpty() ? method.labelZh
                            : !method.labelEn.isEmpty() ? method.labelEn
                                                        : method.name;
    const QString m = splitAsciiIdentifierWords(QStringLiteral("%1 %2").arg(method.name, method.labelEn));
    const QString basis = QStringLiteral("DD METHOD %1").arg(method.name);
    // has is a plain substring test on the split words, not a whole-word match, so the order of
    // these checks decides which rule a method hits first.
    const auto has = [&m](const char *phrase) { return m.contains(QLatin1String(phrase)); };

    if (has("auto setup") || has("autosetup"))
        return {QStringLiteral("执行自动设置"), basis,
                QStringLiteral("会驱动阀门完成自动整定，执行前应确保人员和工艺安全，并将仪表置于离线/停止服务模式。")};
    if (has("user data save") || (has("user data") && has("save")))
        return {QStringLiteral("保存用户数据"), basis, QStringLiteral("DD 警告：该操作会覆盖仪表内部的工厂设置数据。")};
    if (has("correct reset") || has("reset correct") || has("correction reset"))
        return {QStringLiteral("恢复出厂校正设置"), basis,
                QStringLiteral("DD 警告：会清除当前组态；完成后需要重新执行自动设置。")};
    if (has("ramp stop") || has("stop ramp"))
        return {QStringLiteral("停止斜坡/保温测试"), basis,
                QStringLiteral("停止当前正在执行的 Ramp/Soak（斜坡/保温）诊断流程。")};
    // Two-point procedures: the first command sent is the low point, the second the high one.
    if (count == 2 && (has("input sig calib") || has("input signal calib")))
        return {index == 0 ? QStringLiteral("校准输入信号 4 mA") : QStringLiteral("校准输入信号 20 mA"), basis,
                QStringLiteral("校准时必须分别施加准确的 4 mA 或 20 mA 输入电流。")};
    if (count == 2 && (has("manual adjust") || has("manual adjustment")))
        return {index == 0 ? QStringLiteral("设置阀位零点（全关）") : QStringLiteral("设置阀位量程点（全开）"), basis,
                QStringLiteral("会改变阀位零点/量程校正，执行前应确认阀门已处于对应的全关或全开位置。")};
    // A display text equal to the method name, ignoring case, adds nothing. The default empty
    // title then tells the caller there is no guess.
    if (!display.trimmed().isEmpty() && display.compare(method.name, Qt::CaseInsensitive) != 0)
        return {verbTitle(DdVerbOther, display.trimmed()), basis, QString()};
    return {};
}

DdCommandSemantics valveCurveSemantics(const QString &accessKind, const QList<HartPayloadField> &fields,
                                       const QString &methodText)
{
    const QString m = splitAsciiIdentifierWords(methodText);
    // Both phrases must appear in the method text, and an empty field list gives no title.
    if (!m.contains(QLatin1String("user defined")) || !m.contains(QLatin1String("valve characterization"))
        || fields.isEmpty())
        return {};

    QString direction;
    QList<int> points;
    // Every field must name a curve point in the same direction. A single non-matching field, or a
    // mix of in and out, rejects the whole command.
    for (const HartPayloadField &field : fields) {
        const QRegularExpressionMatch match = curvePointPattern().match(field.name);
        if (!match.hasMatch())
            return {};
        const QString fieldDirection = match.captured(1).toLower();
        if (!direction.isEmpty() && fieldDirection != direction)
            return {};
        direction = fieldDirection;
        points.append(match.captured(2).toInt());
    }
    // Sorting makes first and last the lowest and highest point numbers, whatever order the fields
    // came in.
    std::sort(points.begin(), points.end());
    const int first = points.first();
    const int last = points.last();

    // Only an exact "write" in any case counts as a write; any other access kind, including an
    // empty one, is titled as a read.
    const bool write = accessKind.compare(QLatin1String("write"), Qt::CaseInsensitive) == 0;
    const QString verb = write ? QStringLiteral("写入") : QStringLiteral("读取");
    const QString axis = direction == QLatin1String("in") ? QStringLiteral("输入坐标") : QStringLiteral("输出坐标");
    const QString tag = direction.toUpper();

    DdCommandSemantics semantics;
    // The three-argument arg fills %1–%3, and the later calls fill %4 and %5. For a read of out3,
    // out1 and out2 the title is "读取自定义阀门特性曲线输出坐标 OUT1–OUT3".
    semantics.title = fields.size() == 1
                          ? QStringLiteral("%1自定义阀门特性曲线%2 %3%4").arg(verb, axis, tag).arg(first)
                          : QStringLiteral("%1自定义阀门特性曲线%2 %3%4–%3%5").arg(verb, axis, tag).arg(first).arg(last);
    const QString group = first == last ? QString::number(first) : QStringLiteral("%1–%2").arg(first).arg(last);
    semantics.basis = QStringLiteral("DD METHOD user_defined_method / valve_characterization；点组 %1").arg(group);
    // Only writes carry a caution, since only they change the curve.
    if (write)
        semantics.caution = QStringLiteral("会改变阀门的用户自定义响应曲线；仅在特性形式选择 User defined 时生效。");
    return semantics;
}
