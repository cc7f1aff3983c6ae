/*
 * Static accessors hand tests non-const references into a DdCatalog's private storage, so a test
 * can fill its lists and hashes directly and then use the catalogue as if it had been read. Each
 * reference points into the catalogue passed in, so it is valid only while that catalogue lives.
 */
#pragma once

#include "dd/ddcatalog.h"

// Write access to a catalogue's members, so tests can build one without DD files.
struct DdCatalogTestAccess
{
    static QString &directory(DdCatalog &c) { return c.m_directory; }
    static QString &sourceArchivePath(DdCatalog &c) { return c.m_sourceArchivePath; }
    static QList<DdInputFile> &inputFiles(DdCatalog &c) { return c.m_inputFiles; }
    static QList<DdSymbol> &symbols(DdCatalog &c) { return c.m_symbols; }
    static QList<DdVariable> &variables(DdCatalog &c) { return c.m_variables; }
    static QList<DdImportEntry> &imports(DdCatalog &c) { return c.m_imports; }
    static QList<DdLiteralString> &literalStrings(DdCatalog &c) { return c.m_literalStrings; }
    static QList<DdFileHeader> &fileHeaders(DdCatalog &c) { return c.m_fileHeaders; }
    static QList<DdCommand> &commands(DdCatalog &c) { return c.m_commands; }
    static QList<DdMenu> &menus(DdCatalog &c) { return c.m_menus; }
    // Nothing here updates this hash when menus changes, so a test that fills one must set the
    // other itself.
    static QHash<QString, int> &menuIndex(DdCatalog &c) { return c.m_menuIndex; }
    static QList<DdMethod> &methods(DdCatalog &c) { return c.m_methods; }
    static QList<DdCollection> &collections(DdCatalog &c) { return c.m_collections; }
    static QList<DdEditDisplay> &editDisplays(DdCatalog &c) { return c.m_editDisplays; }
    static QList<DdBlock> &blocks(DdCatalog &c) { return c.m_blocks; }
    static QList<DdMember> &members(DdCatalog &c) { return c.m_members; }
    static QList<DdGraphicItem> &graphicItems(DdCatalog &c) { return c.m_graphicItems; }
    static QList<DdItemLabel> &itemLabels(DdCatalog &c) { return c.m_itemLabels; }
    // Like menuIndex, this is left for the test to keep beside itemLabels.
    static QHash<QString, int> &itemLabelIndex(DdCatalog &c) { return c.m_itemLabelIndex; }
    static QHash<QString, int> &crossReferenceIndex(DdCatalog &c) { return c.m_crossReferenceIndex; }
    // Each key holds its own list of enum values, stored apart from variables.
    static QHash<QString, QList<DdEnumValue>> &enumValuesByVariable(DdCatalog &c) { return c.m_enumValuesByVariable; }
    static QList<DdEnumValue> &units(DdCatalog &c) { return c.m_units; }
    // Stores DdEnumValue entries by value, apart from units, so changing one leaves the other as
    // it was.
    static QHash<int, DdEnumValue> &unitIndex(DdCatalog &c) { return c.m_unitIndex; }
    static QList<DdObject> &objects(DdCatalog &c) { return c.m_objects; }
};
