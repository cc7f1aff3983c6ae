#include "dd/ddzipstamp.h"

#include <sys/stat.h>

DdZipStamp DdZipStamp::of(int fd)
{
    DdZipStamp stamp;
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return stamp;
    stamp.m_valid = true;
    stamp.m_size = info.st_size;
    stamp.m_links = qint64(info.st_nlink);
    stamp.m_modifiedSeconds = info.st_mtim.tv_sec;
    stamp.m_modifiedNanoseconds = info.st_mtim.tv_nsec;
    stamp.m_changedSeconds = info.st_ctim.tv_sec;
    stamp.m_changedNanoseconds = info.st_ctim.tv_nsec;
    return stamp;
}

bool DdZipStamp::matches(int fd) const
{
    const DdZipStamp now = of(fd);
    if (!m_valid || !now.m_valid)
        return false;
    if (now.m_size != m_size || now.m_modifiedSeconds != m_modifiedSeconds
        || now.m_modifiedNanoseconds != m_modifiedNanoseconds)
        return false;
    const bool sameChange = now.m_changedSeconds == m_changedSeconds && now.m_changedNanoseconds == m_changedNanoseconds;
    // Replaced at its path by a rename (or linked anew) the file changes its link count, and with
    // it the change time, but not its bytes.
    return sameChange || now.m_links != m_links;
}
