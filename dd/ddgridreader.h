#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "dd/ddgraphicattribute.h"
#include "dd/ddgraphicreference.h"
#include "dd/ddsymbol.h"

// Readers of the presentation objects of a binary DD file: units, charts, axes, sources,
// grids and images. "symbols by id" is the pass's index of the first symbol of each id.

// Position of one accepted attribute inside an object (offsets from its length word).
struct DdAttributeSpan
{
    int code = -1;
    int start = -1;
    int valueStart = -1;
    int end = -1;
};

int graphicTypeCode(const QString &kind);
int findNextGraphicObject(const QByteArray &bytes, int start, int length, const QHash<quint32, DdSymbol> &symbolsById);
QList<DdAttributeSpan> parseGraphicAttributes(const QByteArray &object, const QString &kind,
                                              QList<DdGraphicAttribute> *attributes, int *end);
QSet<int> graphicAttributeCodes(const QString &kind);
QString graphicAttributeName(const QString &kind, int code);
QString decodeGraphicAttributeValue(const QString &kind, int code, const QByteArray &value,
                                    const QHash<quint32, DdSymbol> &symbolsById);
QList<DdGraphicReference> extractGraphicReferences(const QByteArray &object, const QHash<quint32, DdSymbol> &symbolsById,
                                                   const QString &kind, const QList<DdAttributeSpan> &spans);
QString graphicReferenceRole(int typeCode, const QString &symbolKind);
QString graphicReferenceDetail(const QString &itemKind, int attributeCode, int earlierCount);
QList<QString> extractEmbeddedStrings(const QByteArray &object, const QString &ownName);
