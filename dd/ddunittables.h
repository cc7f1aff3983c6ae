#pragma once

#include "dd/ddenumvalue.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

// Unit code tables found in the bytes of binary DD files.
QList<DdEnumValue> scanDdUnitTable(const QByteArray &bytes);
QHash<int, DdEnumValue> scanDdUnitIndex(const QByteArray &bytes);
QMap<QString, QString> parseLanguageTexts(const QString &text);
