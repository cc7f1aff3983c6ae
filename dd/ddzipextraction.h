#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

struct archive;
class DdImportControl;

// Unpacks a zip into a folder in this process with libarchive, one entry at a time. Every entry
// is checked against DdArchiveLimits before it is written (name, path, type, declared size) and
// every block while it is written (the bytes really written), so a hostile archive stops at the
// first entry or block that breaks a limit, whatever its headers claim; every folder made counts,
// named by an entry or not. Only regular files and directories are made, with owner-only
// permissions; modes from the archive are not trusted. What the Finder adds to a zip (__MACOSX,
// .DS_Store) is skipped.
// What was written before a failure stays for the caller to remove. Touches no global state, so
// it may run on any thread. Given an open file, it reads the archive from that file's start and
// never opens the path: what is unpacked is what the caller read (and hashed) there.
class DdZipExtraction
{
public:
    DdZipExtraction(const QString &zipPath, const QString &destinationDirectory, DdImportControl *control = nullptr);
    // zipFd stays the caller's; it is read from offset 0 and left open.
    DdZipExtraction(int zipFd, const QString &destinationDirectory, DdImportControl *control = nullptr);
    ~DdZipExtraction();
    DdZipExtraction(const DdZipExtraction &) = delete;
    DdZipExtraction &operator=(const DdZipExtraction &) = delete;

    bool run(QString *error);

    // An entry name as stored, as text: UTF-8 when the bytes are UTF-8, else GBK, as zips made on
    // Chinese Windows store them without the UTF-8 flag, else code page 437, the zip format's
    // default (zips made on Western Windows), which reads any bytes.
    static QString decodeEntryName(const QByteArray &stored);

private:
    bool extractEntries(struct archive *reader, QString *error);
    bool openDirectory(const QList<QByteArray> &parts, qsizetype count, const QString &shown, int *fd, QString *error);
    bool writeFile(struct archive *reader, int directoryFd, const QByteArray &fileName, const QString &shown,
                   bool encrypted, QString *error);
    void reportProgress(struct archive *reader);
    bool cancelled() const;

    QString m_zipPath;
    QString m_destination;
    DdImportControl *m_control = nullptr;
    int m_zipFd = -1;
    bool m_ownsZipFd = false;
    int m_rootFd = -1;
    // The directory of the previous entry stays open: archives list a folder's files together.
    QList<QByteArray> m_openParts;
    int m_openFd = -1;
    int m_files = 0;
    int m_directories = 0;
    qint64 m_totalBytes = 0;
    qint64 m_archiveBytes = 0;
    qint64 m_reported = 0;
};
