#pragma once

#include "dd/ddblock.h"
#include "dd/ddcollection.h"
#include "dd/ddcommand.h"
#include "dd/ddeditdisplay.h"
#include "dd/ddenumvalue.h"
#include "dd/ddfileheader.h"
#include "dd/ddgraphicitem.h"
#include "dd/ddgridcell.h"
#include "dd/ddimportentry.h"
#include "dd/ddinputfile.h"
#include "dd/dditemlabel.h"
#include "dd/ddliteralstring.h"
#include "dd/ddmember.h"
#include "dd/ddmenu.h"
#include "dd/ddmethod.h"
#include "dd/ddobject.h"
#include "dd/ddsymbol.h"
#include "dd/ddvariable.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class DdImportControl;
class DdLiteralTextIndex;
class DdLoadFiles;
class DdNamePatternIndex;

// The parsed Device Description of one device. A plain value: readers and linking
// passes fill the members during a load, the queries hand out copies.
class DdCatalog
{
public:
    // A zip is imported into the extraction cache first; control, when given, shows its progress
    // and can stop it. A package this load unpacked stays in the cache only when it loads.
    bool load(const QString &path, QString *error, DdImportControl *control = nullptr);
    // A zip the caller has open: hashed, unpacked and loaded from zipFd, which stays open. unpacked,
    // when given, tells whether this load put the package into the cache (rather than finding it).
    bool loadArchive(int zipFd, const QString &zipPath, QString *error, DdImportControl *control = nullptr,
                     bool *unpacked = nullptr);
    // With a control this is the Loading stage: every file read is reported, and a cancel stops it.
    bool loadDirectory(const QString &path, QString *error, DdImportControl *control = nullptr);
    static bool resolveDeviceDirectory(const QString &path, QString *deviceDirectory, QString *error);

    // Readers: each appends what one file of the set contributes.
    bool parseSymbolTable(const QString &path, const QString &source, QString *error);
    bool parseShapesTxt(const QString &path, QString *error);
    bool parseImpFile(const QString &path, const QString &source, QString *error);
    void readUnitTable(const QString &path);
    void readFileHeader(const QString &path);
    bool readLiteralStrings(const QString &path, const QString &source, QString *error);
    void readVariables(const QString &path, const QString &source);
    void readItemLabels(const QString &path, const QString &source);
    void readCrossReferences(const QString &path, const QString &source);
    void parseCommandTemplates(const QString &path, const QString &source);
    void mapDelegatedCommands();
    void readMenus(const QString &path, const QString &source);
    void readEditDisplays(const QString &path, const QString &source);
    void readBlocks(const QString &path, const QString &source);
    void readGraphicItems(const QString &path, const QString &source);
    void readMethods(const QString &path, const QString &source);

    QString directory() const { return m_directory; }
    QString sourceArchivePath() const { return m_sourceArchivePath; }
    // The SHA-256 of the loaded zip (its package id and cache key); empty when no zip was loaded.
    QString sourceArchiveId() const { return m_sourceArchiveId; }
    QList<DdInputFile> inputFiles() const { return m_inputFiles; }
    QList<DdFileHeader> fileHeaders() const { return m_fileHeaders; }
    QList<DdVariable> variables() const { return m_variables; }
    QList<DdCommand> commands() const { return m_commands; }
    QList<DdMenu> menus() const { return m_menus; }
    QList<DdMethod> methods() const { return m_methods; }
    QList<DdCollection> collections() const { return m_collections; }
    QList<DdEditDisplay> editDisplays() const { return m_editDisplays; }
    QList<DdObject> objects() const { return m_objects; }

    DdCollection collection(const QString &name) const;
    DdEditDisplay editDisplay(const QString &name) const;
    QList<DdObject> commandObjects() const;
    DdMenu menuInSource(const QString &name, const QString &source) const;
    DdMenu menuByName(const QString &name) const;
    DdMethod methodInSource(const QString &name, const QString &source) const;
    DdMethod methodByName(const QString &name) const;
    DdObject objectById(quint32 itemId, const QString &source) const;
    DdObject objectInSource(const QString &name, const QString &source) const;
    DdObject objectByName(const QString &name) const;

    QList<DdGridCell> menuGridVariables(const QString &menuName, const QString &source) const;
    QString literalString(const DdMethod &method, int index) const;

private:
    // The linking passes rebuild derived members over the whole catalogue.
    friend void buildMenuIndex(DdCatalog &catalog);
    friend void resolveObjects(DdCatalog &catalog);
    friend void linkCollectionsAndEditDisplays(DdCatalog &catalog);
    friend void buildMembers(DdCatalog &catalog);
    // Tests build catalogues member by member without DD files.
    friend struct DdCatalogTestAccess;

    // Reader inputs: during a load each file is read once and the indexes over the finished
    // symbol and string tables are built once; outside a load every reader makes its own.
    bool readerBytes(const QString &path, QByteArray *bytes, QString *error = nullptr) const;
    const DdNamePatternIndex &symbolNameIndex(const QString &path, const QByteArray &bytes,
                                              const QList<DdSymbol> &symbols,
                                              std::optional<DdNamePatternIndex> *own) const;
    const DdLiteralTextIndex &literalTextIndex(std::optional<DdLiteralTextIndex> *own) const;

    QString m_directory;
    QString m_sourceArchivePath;
    QString m_sourceArchiveId;
    QList<DdInputFile> m_inputFiles;
    QList<DdSymbol> m_symbols;
    QList<DdVariable> m_variables;
    QList<DdImportEntry> m_imports;
    QList<DdLiteralString> m_literalStrings;
    QList<DdFileHeader> m_fileHeaders;
    QList<DdCommand> m_commands;
    QList<DdMenu> m_menus;
    QHash<QString, int> m_menuIndex;
    QList<DdMethod> m_methods;
    QList<DdCollection> m_collections;
    QList<DdEditDisplay> m_editDisplays;
    QList<DdBlock> m_blocks;
    QList<DdMember> m_members;
    QList<DdGraphicItem> m_graphicItems;
    QList<DdItemLabel> m_itemLabels;
    QHash<QString, int> m_itemLabelIndex;
    QHash<QString, int> m_crossReferenceIndex;
    QHash<QString, QList<DdEnumValue>> m_enumValuesByVariable;
    QList<DdEnumValue> m_units;
    QHash<int, DdEnumValue> m_unitIndex;
    QList<DdObject> m_objects;
    std::shared_ptr<DdLoadFiles> m_loadFiles; // only while loadDirectory runs
};

void buildMenuIndex(DdCatalog &catalog);
void resolveObjects(DdCatalog &catalog);
void linkCollectionsAndEditDisplays(DdCatalog &catalog);
void buildMembers(DdCatalog &catalog);
