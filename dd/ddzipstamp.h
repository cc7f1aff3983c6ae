#pragma once

#include <QString>
#include <QtGlobal>

// What a write to a file changes: its size and its modification and change times, to the
// nanosecond. Taken from an open zip before its first read and compared after its last, it tells
// whether another writer rewrote the file in place meanwhile (cp over it, a sync client, a save
// in place), even one that set the modification time back. A file put at the path by a rename
// leaves the open one's bytes alone: the change time it moves with the link count is no write.
// The times come from a clock that moves once per kernel tick, so a rewrite at the same size
// within the tick of the file's previous change goes unseen; a file chosen for an import was
// written long before.
class DdZipStamp
{
public:
    // The stamp of the open file; an invalid one when it cannot be read.
    static DdZipStamp of(int fd);

    bool isValid() const { return m_valid; }
    // Whether the open file was not written to since this stamp; never for an invalid one.
    bool matches(int fd) const;

    // What an import refuses with when its file was written to while it read it.
    static QString changedMessage() { return QStringLiteral("DD 压缩包在导入期间被修改，请重新导入。"); }

private:
    bool m_valid = false;
    qint64 m_size = 0;
    qint64 m_links = 0;
    qint64 m_modifiedSeconds = 0;
    qint64 m_modifiedNanoseconds = 0;
    qint64 m_changedSeconds = 0;
    qint64 m_changedNanoseconds = 0;
};
