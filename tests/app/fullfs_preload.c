// A full file system for the installer's test, preloaded into the script and every program it
// runs. Below the folders named in VELMORIX_FULL_PATHS (absolute, separated by ':'), the calls
// that need what the file system lacks fail with ENOSPC from the n-th such call on: a new inode
// ("inodes": a new file, folder, link or node) or a new block ("blocks": a new folder, a write to
// a file). The file VELMORIX_FULL_CONTROL says which and from when ("inodes 3"); without it
// nothing fails. Each such call adds a byte to the file VELMORIX_FULL_COUNT, so that the test
// knows how many there were. Renames and removals need neither and always pass.
//
// Two faults of other kinds, for the same runs: VELMORIX_FAIL_RENAME names sources (absolute, as
// the script names them, separated by ':') whose renames fail with the error in
// VELMORIX_FAIL_RENAME_ERRNO ("EACCES" or "ENOSPC"), as for a read-only folder or a folder block
// a full disk cannot give; VELMORIX_FAIL_FLOCK ("ENOLCK") makes every flock() fail, as on a
// network mount without a lock manager. Each such failure adds a byte to VELMORIX_FAIL_COUNT.
#define _GNU_SOURCE
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

enum { NeedsInode = 1, NeedsBlock = 2 };

#define REAL(name)                                                                                 \
    static __typeof__(name) *real_##name;                                                          \
    if (!real_##name)                                                                              \
    real_##name = (__typeof__(name) *)dlsym(RTLD_NEXT, #name)

// What the control file lacks (NeedsInode or NeedsBlock), or 0; *first: the first call that fails.
static int lacking(long *first)
{
    const char *control = getenv("VELMORIX_FULL_CONTROL");
    if (!control)
        return 0;
    const int fd = (int)syscall(SYS_openat, AT_FDCWD, control, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[64];
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0)
        return 0;
    text[got] = '\0';
    const char *number = strchr(text, ' ');
    *first = number ? strtol(number + 1, NULL, 10) : 1;
    if (strncmp(text, "inodes", 6) == 0)
        return NeedsInode;
    if (strncmp(text, "blocks", 6) == 0)
        return NeedsBlock;
    return 0;
}

// The path as given, made absolute (not resolved: the test names its folders as the script does).
static int absolute(char *out, size_t size, int dirfd, const char *path)
{
    size_t used = 0;
    if (path[0] != '/') {
        if (dirfd == AT_FDCWD) {
            if (!getcwd(out, size))
                return -1;
        } else {
            char link[64];
            snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            const ssize_t got = readlink(link, out, size - 1);
            if (got < 0)
                return -1;
            out[got] = '\0';
        }
        used = strlen(out);
        if (used + 1 >= size)
            return -1;
        out[used++] = '/';
    }
    const size_t length = strlen(path);
    if (used + length >= size)
        return -1;
    memcpy(out + used, path, length + 1);
    return 0;
}

// Whether the path is one of the list's (absolute, separated by ':'), or with below, lies below one.
static int in_list(const char *list, const char *path, int below)
{
    while (list && *list) {
        const char *end = strchr(list, ':');
        const size_t length = end ? (size_t)(end - list) : strlen(list);
        if (length > 0 && strncmp(path, list, length) == 0
            && (path[length] == '\0' || (below && path[length] == '/')))
            return 1;
        list = end ? end + 1 : NULL;
    }
    return 0;
}

static int below_full(const char *path)
{
    return in_list(getenv("VELMORIX_FULL_PATHS"), path, 1);
}

// Adds a byte to the counter file and returns how many it holds; LONG_MAX without one.
static long count_in(const char *counter)
{
    if (!counter)
        return LONG_MAX;
    const int fd = (int)syscall(SYS_openat, AT_FDCWD, counter, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return LONG_MAX;
    long number = LONG_MAX;
    if (syscall(SYS_write, fd, "x", 1) == 1)
        number = (long)lseek(fd, 0, SEEK_CUR);
    close(fd);
    return number;
}

// The number of this call among those that need what is lacking.
static long counted(void)
{
    return count_in(getenv("VELMORIX_FULL_COUNT"));
}

// Whether a call that needs this (NeedsInode and/or NeedsBlock) below the path must fail; sets
// errno when it must, keeps it otherwise.
static int refused(int needs, const char *path)
{
    const int saved = errno;
    long first = 1;
    const int lacks = lacking(&first);
    int refuse = lacks != 0 && (needs & lacks) != 0 && below_full(path) && counted() >= first;
    errno = refuse ? ENOSPC : saved;
    return refuse;
}

static int refused_at(int needs, int dirfd, const char *path)
{
    char full[PATH_MAX * 2];
    if (!path || absolute(full, sizeof full, dirfd, path) != 0)
        return 0;
    return refused(needs, full);
}

// A new file: O_CREAT of a name that is not there yet, or an unnamed one.
static int creates(int dirfd, const char *path, int flags)
{
    if ((flags & O_TMPFILE) == O_TMPFILE)
        return 1;
    if (!(flags & O_CREAT) || !path)
        return 0;
    const int saved = errno;
    struct stat info;
    const int missing = fstatat(dirfd, path, &info, 0) != 0 && errno == ENOENT;
    errno = saved;
    return missing;
}

static int mode_argument(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, int) : 0;
}

int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int mode = mode_argument(flags, arguments);
    va_end(arguments);
    if (creates(AT_FDCWD, path, flags) && refused_at(NeedsInode, AT_FDCWD, path))
        return -1;
    REAL(open);
    return real_open(path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int mode = mode_argument(flags, arguments);
    va_end(arguments);
    if (creates(AT_FDCWD, path, flags) && refused_at(NeedsInode, AT_FDCWD, path))
        return -1;
    REAL(open64);
    return real_open64(path, flags, mode);
}

int openat(int dirfd, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int mode = mode_argument(flags, arguments);
    va_end(arguments);
    if (creates(dirfd, path, flags) && refused_at(NeedsInode, dirfd, path))
        return -1;
    REAL(openat);
    return real_openat(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int mode = mode_argument(flags, arguments);
    va_end(arguments);
    if (creates(dirfd, path, flags) && refused_at(NeedsInode, dirfd, path))
        return -1;
    REAL(openat64);
    return real_openat64(dirfd, path, flags, mode);
}

int creat(const char *path, mode_t mode)
{
    return open(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

int creat64(const char *path, mode_t mode)
{
    return open64(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

static int fopen_creates(const char *path, const char *how)
{
    return how && (strchr(how, 'w') || strchr(how, 'a')) && creates(AT_FDCWD, path, O_CREAT);
}

FILE *fopen(const char *path, const char *how)
{
    if (fopen_creates(path, how) && refused_at(NeedsInode, AT_FDCWD, path))
        return NULL;
    REAL(fopen);
    return real_fopen(path, how);
}

FILE *fopen64(const char *path, const char *how)
{
    if (fopen_creates(path, how) && refused_at(NeedsInode, AT_FDCWD, path))
        return NULL;
    REAL(fopen64);
    return real_fopen64(path, how);
}

int mkdir(const char *path, mode_t mode)
{
    if (refused_at(NeedsInode | NeedsBlock, AT_FDCWD, path))
        return -1;
    REAL(mkdir);
    return real_mkdir(path, mode);
}

int mkdirat(int dirfd, const char *path, mode_t mode)
{
    if (refused_at(NeedsInode | NeedsBlock, dirfd, path))
        return -1;
    REAL(mkdirat);
    return real_mkdirat(dirfd, path, mode);
}

int mknod(const char *path, mode_t mode, dev_t device)
{
    if (refused_at(NeedsInode, AT_FDCWD, path))
        return -1;
    REAL(mknod);
    return real_mknod(path, mode, device);
}

int mknodat(int dirfd, const char *path, mode_t mode, dev_t device)
{
    if (refused_at(NeedsInode, dirfd, path))
        return -1;
    REAL(mknodat);
    return real_mknodat(dirfd, path, mode, device);
}

int mkfifo(const char *path, mode_t mode)
{
    if (refused_at(NeedsInode, AT_FDCWD, path))
        return -1;
    REAL(mkfifo);
    return real_mkfifo(path, mode);
}

int symlink(const char *target, const char *path)
{
    if (refused_at(NeedsInode, AT_FDCWD, path))
        return -1;
    REAL(symlink);
    return real_symlink(target, path);
}

int symlinkat(const char *target, int dirfd, const char *path)
{
    if (refused_at(NeedsInode, dirfd, path))
        return -1;
    REAL(symlinkat);
    return real_symlinkat(target, dirfd, path);
}

// A write to a file below the full folders; pipes, terminals and other files pass.
static int write_refused(int fd)
{
    if (!getenv("VELMORIX_FULL_CONTROL"))
        return 0;
    const int saved = errno;
    struct stat info;
    char link[64];
    char path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t got = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? readlink(link, path, sizeof path - 1) : -1;
    errno = saved;
    if (got < 0)
        return 0;
    path[got] = '\0';
    return refused(NeedsBlock, path);
}

ssize_t write(int fd, const void *data, size_t size)
{
    if (size > 0 && write_refused(fd))
        return -1;
    REAL(write);
    return real_write(fd, data, size);
}

ssize_t pwrite(int fd, const void *data, size_t size, off_t offset)
{
    if (size > 0 && write_refused(fd))
        return -1;
    REAL(pwrite);
    return real_pwrite(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void *data, size_t size, off64_t offset)
{
    if (size > 0 && write_refused(fd))
        return -1;
    REAL(pwrite64);
    return real_pwrite64(fd, data, size, offset);
}

ssize_t writev(int fd, const struct iovec *parts, int count)
{
    if (count > 0 && write_refused(fd))
        return -1;
    REAL(writev);
    return real_writev(fd, parts, count);
}

ssize_t copy_file_range(int from, off64_t *from_offset, int to, off64_t *to_offset, size_t size, unsigned int flags)
{
    if (size > 0 && write_refused(to))
        return -1;
    REAL(copy_file_range);
    return real_copy_file_range(from, from_offset, to, to_offset, size, flags);
}

ssize_t sendfile(int to, int from, off_t *offset, size_t size)
{
    if (size > 0 && write_refused(to))
        return -1;
    REAL(sendfile);
    return real_sendfile(to, from, offset, size);
}

// Whether the rename of this source must fail; sets errno when it must.
static int rename_refused(int dirfd, const char *from)
{
    const char *list = getenv("VELMORIX_FAIL_RENAME");
    char full[PATH_MAX * 2];
    if (!list || !from || absolute(full, sizeof full, dirfd, from) != 0 || !in_list(list, full, 0))
        return 0;
    const char *code = getenv("VELMORIX_FAIL_RENAME_ERRNO");
    count_in(getenv("VELMORIX_FAIL_COUNT"));
    errno = code && strcmp(code, "ENOSPC") == 0 ? ENOSPC : EACCES;
    return 1;
}

int rename(const char *from, const char *to)
{
    if (rename_refused(AT_FDCWD, from))
        return -1;
    REAL(rename);
    return real_rename(from, to);
}

int renameat(int fromfd, const char *from, int tofd, const char *to)
{
    if (rename_refused(fromfd, from))
        return -1;
    REAL(renameat);
    return real_renameat(fromfd, from, tofd, to);
}

int renameat2(int fromfd, const char *from, int tofd, const char *to, unsigned int flags)
{
    if (rename_refused(fromfd, from))
        return -1;
    REAL(renameat2);
    return real_renameat2(fromfd, from, tofd, to, flags);
}

int flock(int fd, int operation)
{
    const char *code = getenv("VELMORIX_FAIL_FLOCK");
    if (code && *code && !(operation & LOCK_UN)) {
        count_in(getenv("VELMORIX_FAIL_COUNT"));
        errno = ENOLCK;
        return -1;
    }
    REAL(flock);
    return real_flock(fd, operation);
}
