// Binary DD object file: the bytes as one fm8 file through the header and string readers, the
// object table and every item reader with the linking passes, then through DdCatalog::load of a
// folder that holds it next to a fixed symbols.txt (the names of the generated test device, so
// that inputs grown from its file reach the item readers through both symbol sources).
#include "fuzz/fuzzsupport.h"

#include "dd/ddbinaryfile.h"
#include "dd/ddcatalog.h"
#include "dd/ddfileset.h"
#include "dd/ddlinking.h"
#include "hart/dd/ddcommanddefinitions.h"
#include "tests/dd/ddcatalogtestaccess.h"
#include "tests/support/ddfiles/ddtestdevice.h"

namespace {

struct Paths
{
    QString folder;
    QString objectFile;
    QString symbolTable;
    QString sourceTag;
};

const Paths &paths()
{
    static const Paths made = [] {
        ensureFuzzApplication();
        const DdTestDevice device;
        Paths p;
        p.folder = fuzzScratchDirectory() + QStringLiteral("/ddbinary");
        p.objectFile = p.folder + QLatin1Char('/') + device.fileBaseName() + QStringLiteral(".fm8");
        p.symbolTable = p.folder + QStringLiteral("/symbols.txt");
        p.sourceTag = device.sourceTag();
        QByteArray table = "# generated test device\n";
        for (const DdTestSymbolRow &row : device.symbols)
            table += row.kind.toLatin1() + ' ' + row.name + ' ' + QByteArray::number(row.itemId) + '\n';
        writeFuzzFile(p.symbolTable, table);
        return p;
    }();
    return made;
}

void readEveryItem(const Paths &p)
{
    DdCatalog catalog;
    QString error;
    ddRevisionTagFromHeader(p.objectFile);
    catalog.readFileHeader(p.objectFile);
    catalog.readLiteralStrings(p.objectFile, p.sourceTag, &error);
    catalog.parseSymbolTable(p.symbolTable, p.sourceTag, &error);
    QList<DdSymbol> &symbols = DdCatalogTestAccess::symbols(catalog);
    symbols.append(readDdObjectTable(p.objectFile, p.sourceTag));
    mergeSymbols(symbols);
    catalog.readUnitTable(p.objectFile);
    catalog.readVariables(p.objectFile, p.sourceTag);
    catalog.readItemLabels(p.objectFile, p.sourceTag);
    catalog.readCrossReferences(p.objectFile, p.sourceTag);
    catalog.parseCommandTemplates(p.objectFile, p.sourceTag);
    catalog.readMenus(p.objectFile, p.sourceTag);
    catalog.readMethods(p.objectFile, p.sourceTag);
    catalog.readEditDisplays(p.objectFile, p.sourceTag);
    catalog.readBlocks(p.objectFile, p.sourceTag);
    catalog.readGraphicItems(p.objectFile, p.sourceTag);
    catalog.mapDelegatedCommands();
    buildMenuIndex(catalog);
    resolveObjects(catalog);
    linkCollectionsAndEditDisplays(catalog);
    buildMembers(catalog);
    for (const DdMenu &menu : catalog.menus())
        catalog.menuGridVariables(menu.name, menu.source);
    for (const DdMethod &method : catalog.methods()) {
        for (int index = -1; index < 4; ++index)
            catalog.literalString(method, index);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Paths &p = paths();
    writeFuzzFile(p.objectFile, fuzzBytes(data, size));
    readEveryItem(p);

    DdCatalog loaded;
    QString error;
    if (loaded.load(p.folder, &error))
        ddCommandDefinitions(loaded);
    return 0;
}
