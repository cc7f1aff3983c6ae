#pragma once

#include <QList>
#include <QString>

struct HartDeviceProfile;

// Input forms of the builtin commands that carry request data. The form builds one editor
// per field in list order and hands the texts, keyed by `key`, to the builtin payload encoder.

// Stored as a 32-bit int; the numbers are shared with the form.
enum class HartRequestFieldKind : qint32 {
    Integer = 0,
    Real = 1,
    CodeList = 2,
    Text = 3,
    Date = 4,
    Choice = 5,
    UnitCode = 6,
};

struct HartRequestFieldOption
{
    qint32 code = 0;
    QString text;
};

struct HartRequestFieldSpec
{
    QString key;
    QString label;
    QString hint;
    QString defaultText; // Choice: the decimal code preselected
    HartRequestFieldKind kind = HartRequestFieldKind::Text;
    qint64 minimum = 0;
    qint64 maximum = 0;
    qint32 maxCount = 0; // Text: characters; CodeList: codes; 0 = no limit
    bool optional = false;
    QList<HartRequestFieldOption> options;
};

QList<HartRequestFieldSpec> builtinRequestFieldSchema(int commandNumber, const HartDeviceProfile &profile);

HartRequestFieldSpec makeIntegerRequestField(const QString &key, const QString &label, qint64 minimum, qint64 maximum,
                                             const QString &defaultText, const QString &hint);
HartRequestFieldSpec makeRealRequestField(const QString &key, const QString &label, const QString &defaultText,
                                          const QString &hint);
HartRequestFieldSpec makeCodeListRequestField(const QString &key, const QString &label, int maxCount,
                                              const QString &defaultText);
HartRequestFieldSpec makeChoiceRequestField(const QString &key, const QString &label, const QString &defaultText,
                                            const QList<HartRequestFieldOption> &options, const QString &hint);
HartRequestFieldSpec makeUnitRequestField(const QString &key, const QString &label);
