#pragma once

#include "dd/ddcatalog.h"
#include "hart/dd/ddcommandsemantics.h"
#include "hart/hartcommanddefinition.h"

#include <QList>

// One definition per command object of the catalogue, in catalogue order, with fields, Chinese
// title, default request and send verdict. Never fails; an empty catalogue gives an empty list.
QList<HartCommandDefinition> ddCommandDefinitions(const DdCatalog &catalog);

// Byte offsets and bit shifts of a request or response list: bit fields of one byte whose masks
// together fill exactly 0xFF share that byte. A null pointer does nothing.
void layoutPayloadFields(QList<HartPayloadField> *fields);

// Chinese coordinate labels for the points of a user-defined valve characterization curve.
void applyCurveCoordinateLabels(QList<HartPayloadField> *fields, const DdCommandSemantics &semantics);
