// DD text companions: the same bytes as symbols.txt, shapes.txt, a .sym and an .imp table,
// each through its reader, the merge passes, and DdCatalog::load of the folder holding them.
#include "fuzz/fuzzsupport.h"

#include "dd/ddcatalog.h"
#include "dd/ddlinking.h"
#include "tests/dd/ddcatalogtestaccess.h"

namespace {

// All four companions share one folder, so the load at the end sees them together.
struct Paths
{
    QString folder;
    QString symbols;
    QString shapes;
    QString sym;
    QString imp;
};

const Paths &paths()
{
    // Built once per process; only the file contents change between inputs.
    static const Paths made = [] {
        ensureFuzzApplication();
        Paths p;
        p.folder = fuzzScratchDirectory() + QStringLiteral("/ddtext");
        p.symbols = p.folder + QStringLiteral("/symbols.txt");
        p.shapes = p.folder + QStringLiteral("/shapes.txt");
        p.sym = p.folder + QStringLiteral("/0103.sym");
        p.imp = p.folder + QStringLiteral("/0103.imp");
        return p;
    }();
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Paths &p = paths();
    const QByteArray bytes = fuzzBytes(data, size);
    for (const QString &path : {p.symbols, p.shapes, p.sym, p.imp})
        writeFuzzFile(path, bytes);

    DdCatalog catalog;
    QString error;
    // The summary table and the .sym file are read with different source tags.
    catalog.parseSymbolTable(p.symbols, QStringLiteral("summary"), &error);
    catalog.parseSymbolTable(p.sym, QStringLiteral("01/03"), &error);
    catalog.parseShapesTxt(p.shapes, &error);
    catalog.parseImpFile(p.imp, QStringLiteral("01/03"), &error);
    // The merge passes work on the catalog's own lists, reached through the test access class.
    mergeSymbols(DdCatalogTestAccess::symbols(catalog));
    mergeImports(DdCatalogTestAccess::imports(catalog));
    // Only PACKED_ASCII variables must not get a negative size; other types are not checked.
    for (const DdVariable &variable : catalog.variables())
        fuzzCheck(variable.sizeBytes >= 0 || variable.typeName.compare(QLatin1String("PACKED_ASCII"), Qt::CaseInsensitive) != 0,
                  "packed ASCII size negative");

    DdCatalog loaded;
    // The verdict is ignored; the load only has to finish.
    loaded.load(p.folder, &error);
    return 0;
}
