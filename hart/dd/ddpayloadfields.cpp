/*
 * Builds the payload fields of a DD command from its template item IDs. Each field copies the data
 * of its DD object and fills gaps from the DD variable with the same scoped key. Masks are taken
 * by template position, shift comes from the mask, and byte offsets stay at -1 for a later layout
 * step.
 */
#include "hart/dd/ddpayloadfields.h"

#include "hart/dd/hartddhelpers.h"

QList<HartPayloadOption> ddEnumerationOptions(const DdObject &object, const DdVariable &variable)
{
    QList<HartPayloadOption> options;
    // The variable's enumeration replaces the object's as a whole; the two lists are never merged.
    const QList<DdEnumValue> &entries = variable.enumValues.isEmpty() ? object.enumValues : variable.enumValues;
    for (const DdEnumValue &entry : entries)
        options.append(HartPayloadOption{entry.value, entry.textEn, entry.textZh});
    return options;
}

QList<HartPayloadField> buildDdPayloadFields(const DdObject &commandObject,
                                             const QHash<QString, DdObject> &objectsByKey,
                                             const QHash<QString, DdVariable> &variablesByKey,
                                             const QList<quint32> &itemIds, const QList<qint64> &masks)
{
    QList<HartPayloadField> fields;
    for (qsizetype i = 0; i < itemIds.size(); ++i) {
        // The key combines the command's source with the item ID, so items with the same ID from
        // different sources stay apart.
        const QString key = ddScopedKey(commandObject.source, uint(itemIds.at(i)));
        // A missing key gives a default object with an empty name, so that item is skipped like a
        // status field.
        const DdObject object = objectsByKey.value(key);
        // A skipped item still owns mask i: masks follow the template by position.
        if (object.name.isEmpty() || isStatusFieldName(object.name))
            continue;

        HartPayloadField field;
        field.itemId = qint32(object.itemId);
        field.name = object.name;
        field.labelZh = object.labelZh;
        field.label = object.labelEn;
        field.typeName = object.typeName;
        field.byteLength = object.sizeBytes;
        field.hasMin = object.hasMin;
        field.hasMax = object.hasMax;
        field.minValue = object.minValue;
        field.maxValue = object.maxValue;
        field.hasDefault = object.hasDefault;
        field.defaultValue = object.defaultValue;
        field.unitsText = object.unitsText;
        field.displayFormat = object.displayFormat;
        field.editFormat = object.editFormat;
        field.bitFields = object.bitFields;
        // The mask is indexed by template position i, not by the count of fields kept. A missing
        // mask is 0, which marks a whole-byte field.
        field.bitMask = i < masks.size() ? quint64(masks.at(i)) : 0;
        field.bitShift = trailingZeroBits(field.bitMask);
        field.byteOffset = -1;

        // The variable only fills gaps; limits stay the object's own.
        const DdVariable variable = variablesByKey.value(key);
        if (field.unitsText.isEmpty())
            field.unitsText = variable.unitsText;
        if (field.displayFormat.isEmpty())
            field.displayFormat = variable.displayFormat;
        if (field.editFormat.isEmpty())
            field.editFormat = variable.editFormat;
        if (!field.hasDefault && variable.hasDefault) {
            field.hasDefault = true;
            field.defaultValue = variable.defaultValue;
        }

        field.options = ddEnumerationOptions(object, variable);

        fields.append(field);
    }
    return fields;
}
