/*
 * Parses menu grid position codes and lays out a menu's variable and collection items on that
 * grid. Each item's object supplies a position code, its labels and units. Items whose code does
 * not parse are left out. The cells come back sorted by row, then column, then name.
 */
#include "dd/ddmenugridlayout.h"

#include "dd/ddcatalog.h"

#include <QRegularExpression>

#include <algorithm>

bool parseGridPosition(const QString &text, int *row, int *column)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9A-Za-z])\\.([0-9A-Fa-f])$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    const QChar rowChar = match.captured(1).at(0).toUpper();
    // Letters map past the digits: 'A' (65) minus 55 gives 10. Lower case is uppercased first, so
    // "b.3" yields row 11, column 3.
    const int rowValue = rowChar.isDigit() ? rowChar.digitValue() : rowChar.unicode() - 55;
    const int columnValue = match.captured(2).toInt(nullptr, 16);
    if (row)
        *row = rowValue;
    if (column)
        *column = columnValue;
    return true;
}

QList<DdGridCell> DdCatalog::menuGridVariables(const QString &menuName, const QString &source) const
{
    // An empty source looks the menu and its objects up by name alone; otherwise only within that
    // source.
    const DdMenu menu = source.isEmpty() ? menuByName(menuName) : menuInSource(menuName, source);
    QList<DdGridCell> cells;
    for (const DdMenuItem &item : menu.items) {
        if (item.kind != QLatin1String("variable") && item.kind != QLatin1String("collection"))
            continue;
        const DdObject object = source.isEmpty() ? objectByName(item.name) : objectInSource(item.name, source);
        // The display layout code wins; the edit layout code is used only when the display one is
        // empty.
        const QString position = object.displayLayoutCode.isEmpty() ? object.editLayoutCode : object.displayLayoutCode;
        DdGridCell cell;
        if (!parseGridPosition(position, &cell.row, &cell.column))
            continue;
        cell.positionCode = position;
        cell.name = item.name;
        cell.labelEn = object.labelEn;
        cell.labelZh = object.labelZh;
        cell.unitsText = object.unitsText;
        cells.append(cell);
    }
    // Name breaks ties, so two items at one position always come out in the same order.
    std::sort(cells.begin(), cells.end(), [](const DdGridCell &a, const DdGridCell &b) {
        if (a.row != b.row)
            return a.row < b.row;
        if (a.column != b.column)
            return a.column < b.column;
        return a.name < b.name;
    });
    return cells;
}
