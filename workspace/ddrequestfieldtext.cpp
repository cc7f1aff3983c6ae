/*
 * Builds the texts shown beside a DD command's request fields. It picks line-edit placeholders by
 * the field's DD type and checks that every field has a byte length. It also describes how bit
 * groups pack into one value. ddBoundText and ddMaskHighBit supply the range and bit-position
 * pieces, and enumerationOptionsText and humanizeDdName supply option lists and readable names.
 */
#include "workspace/ddrequestfieldtext.h"

#include "hart/dd/hartddhelpers.h"

#include <QStringList>

#include <bit>

QString ddBoundText(bool known, double value)
{
    return known ? QString::number(value, 'g', 8) : QStringLiteral("?");
}

int ddMaskHighBit(quint64 mask, int shift)
{
    // A shift outside 0..63 would make >> undefined, so it counts as an empty mask. Example: mask
    // 0x0F0, shift 4 gives moved 0x0F, width 4, result 7; a one-bit or empty moved gives shift
    // itself.
    const quint64 moved = (shift >= 0 && shift < 64) ? (mask >> shift) : 0;
    const int width = 64 - std::countl_zero(moved);
    return width > 1 ? shift + width - 1 : shift;
}

QString requestFieldHint(const HartPayloadField &field)
{
    // Compared upper-cased, so "float" and "Float" also match.
    const QString type = field.typeName.toUpper();
    if (type == QLatin1String("FLOAT") || type == QLatin1String("DOUBLE")) {
        if (!field.hasMin && !field.hasMax) {
            return field.unitsText.isEmpty() ? QStringLiteral("0.0") : QStringLiteral("0.0 %1").arg(field.unitsText);
        }
        // Each missing bound shows as "?", for example min 4, no max, units "mA" gives "4 ~ ? mA".
        return QStringLiteral("%1 ~ %2%3")
            .arg(ddBoundText(field.hasMin, field.minValue), ddBoundText(field.hasMax, field.maxValue),
                 field.unitsText.isEmpty() ? QString() : QStringLiteral(" %1").arg(field.unitsText));
    }
    if (type == QLatin1String("ENUMERATED") || type == QLatin1String("BIT_ENUMERATED"))
        return QStringLiteral("0 或 0x00");
    if (type == QLatin1String("PACKED_ASCII"))
        return QStringLiteral("大写/数字（小写会自动转大写）");
    if (type == QLatin1String("ASCII"))
        return QStringLiteral("文本");
    return QStringLiteral("0");
}

bool hasStructuredRequestFields(const QList<HartPayloadField> &fields)
{
    if (fields.isEmpty())
        return false;
    for (const HartPayloadField &field : fields) {
        // One field of unknown size makes the whole list unusable, since its bytes cannot be
        // placed.
        if (field.byteLength < 1)
            return false;
    }
    return true;
}

QString fieldPackingText(const QList<DdBitField> &groups)
{
    QStringList parts;
    for (const DdBitField &group : groups) {
        QString position;
        // A zero mask means the group takes the whole value, with no bit range.
        if (group.mask == 0) {
            position = QStringLiteral("整值");
        } else {
            // Example: mask 0x30, shift 4 gives hi 5 and "bit5:4"; mask 0x10, shift 4 gives hi 4
            // and just "bit4".
            const int hi = ddMaskHighBit(group.mask, group.shift);
            position = hi != group.shift ? QStringLiteral("bit%1:%2").arg(hi).arg(group.shift)
                                         : QStringLiteral("bit%1").arg(group.shift);
        }
        const QString options = enumerationOptionsText(group);
        parts.append(QStringLiteral("%1 %2%3").arg(humanizeDdName(group.name), position,
                                                   options.isEmpty() ? QString() : QStringLiteral(" {%1}").arg(options)));
    }
    return parts.join(QStringLiteral("；"));
}
