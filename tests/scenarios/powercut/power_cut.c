// A power cut for one folder, preloaded (LD_PRELOAD) into a program under test.
//
// The model: a cut keeps, of every regular file directly in the folder, exactly what the last
// fsync/fdatasync of that file made durable (its bytes and size then; empty if never synced),
// and of the folder's names exactly what its last fsync/fdatasync saw (or what was there when
// the program started). Everything written, truncated, created, renamed or removed since is
// lost. A real disk may keep some of that too; this keeps none of it, and never more than was
// synced. Writes through mmap are lost as well (nothing in the folder syncs them).
//
// PELKO_CUT_DIR     the folder; without it the shim does nothing.
// PELKO_CUT_AFTER   N: after the Nth write, pwrite, writev, ftruncate or sync on the folder or a
//                   file in it (counted from 1), the folder is set to what the model keeps and
//                   the process is killed (SIGKILL) at once. 0 or unset: never.
// PELKO_CUT_LOG     a file (outside the folder) that gets one line per counted call:
//                   "<n> <w|t|s> <name>".
// PELKO_CUT_MARK    a file (outside the folder) copied to "<mark>.synced" after each sync of a
//                   file in the folder: what the program had reported when its data last became
//                   durable.
//
// Only the folder's regular files are modelled: any other entry in it makes the cut fail
// (exit 98) rather than keep it, as does anything the shim cannot read or put back.
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

enum { kMaxFiles = 64, kMaxNames = 64 };

struct Durable {  // an inode's bytes at its last sync
    ino_t ino;
    char* bytes;
    size_t size;
};
struct Name {  // a folder entry as of the folder's last sync
    char name[NAME_MAX + 1];
    ino_t ino;
};

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static char folder[PATH_MAX];
static dev_t folderDev;
static ino_t folderIno;
static int folderFd = -1;
static long long cutAfter, counted;
static int logFd = -1;
static const char* mark;
static struct Durable files[kMaxFiles];
static int fileCount;
static struct Name names[kMaxNames];
static int nameCount;

static ssize_t (*real_write)(int, const void*, size_t);
static ssize_t (*real_pwrite)(int, const void*, size_t, off_t);
static ssize_t (*real_pwrite64)(int, const void*, size_t, off64_t);
static ssize_t (*real_writev)(int, const struct iovec*, int);
static int (*real_ftruncate)(int, off_t);
static int (*real_ftruncate64)(int, off64_t);
static int (*real_fsync)(int);
static int (*real_fdatasync)(int);

static void fail(const char* what) {
    char line[PATH_MAX + 128];
    int n = snprintf(line, sizeof line, "power cut: %s (%s)\n", what, strerror(errno));
    real_write(2, line, (size_t)n);
    _exit(98);
}

static int writeAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        ssize_t n = real_write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        bytes += n;
        size -= (size_t)n;
    }
    return 0;
}

static char* readWhole(int fd, size_t* size) {
    struct stat st;
    if (fstat(fd, &st) != 0) fail("cannot stat a file to keep");
    char* bytes = malloc((size_t)st.st_size + 1);
    if (!bytes) fail("out of memory");
    size_t got = 0;
    while (got < (size_t)st.st_size) {
        ssize_t n = pread(fd, bytes + got, (size_t)st.st_size - got, (off_t)got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += (size_t)n;
    }
    *size = got;
    return bytes;
}

static struct Durable* durableOf(ino_t ino) {
    for (int i = 0; i < fileCount; ++i)
        if (files[i].ino == ino) return &files[i];
    return NULL;
}

// The bytes of `fd` are durable now.
static void keepBytes(int fd, ino_t ino) {
    struct Durable* d = durableOf(ino);
    if (!d) {
        if (fileCount == kMaxFiles) fail("too many files in the folder");
        d = &files[fileCount++];
        d->ino = ino;
        d->bytes = NULL;
    }
    // Read through a descriptor of its own: the program's may be open for writing only.
    char path[64];
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    int rfd = open(path, O_RDONLY | O_CLOEXEC);
    if (rfd < 0) fail("cannot read a synced file");
    free(d->bytes);
    d->bytes = readWhole(rfd, &d->size);
    close(rfd);
}

// The folder's names are durable now.
static void keepNames(void) {
    DIR* dir = opendir(folder);
    if (!dir) fail("cannot list the folder");
    nameCount = 0;
    struct dirent* e;
    while ((e = readdir(dir)) != NULL) {
        if (e->d_type != DT_REG) continue;
        if (nameCount == kMaxNames) fail("too many names in the folder");
        snprintf(names[nameCount].name, sizeof names[nameCount].name, "%s", e->d_name);
        names[nameCount++].ino = e->d_ino;
    }
    closedir(dir);
}

static void copyMark(void) {
    if (!mark) return;
    int in = open(mark, O_RDONLY | O_CLOEXEC);
    if (in < 0) return;  // nothing reported yet
    size_t size = 0;
    char* bytes = readWhole(in, &size);
    close(in);
    char part[PATH_MAX], done[PATH_MAX];
    snprintf(part, sizeof part, "%s.synced.part", mark);
    snprintf(done, sizeof done, "%s.synced", mark);
    int out = open(part, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0 || writeAll(out, bytes, size) != 0) fail("cannot copy the mark");
    close(out);
    if (rename(part, done) != 0) fail("cannot copy the mark");
    free(bytes);
}

// 0: not in the folder; 1: a file directly in it; 2: the folder itself.
static int place(int fd, struct stat* st) {
    if (!folder[0] || fstat(fd, st) != 0) return 0;
    if (S_ISDIR(st->st_mode)) return st->st_dev == folderDev && st->st_ino == folderIno ? 2 : 0;
    if (!S_ISREG(st->st_mode) || st->st_dev != folderDev) return 0;
    char link[64], path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return 0;
    path[n] = '\0';
    size_t len = strlen(folder);
    if (strncmp(path, folder, len) != 0 || path[len] != '/' || strchr(path + len + 1, '/')) return 0;
    return 1;
}

// Sets the folder to what the model keeps, then dies as the power does.
static void cut(void) {
    DIR* dir = opendir(folder);
    if (!dir) fail("cannot list the folder");
    struct dirent* e;
    while ((e = readdir(dir)) != NULL) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        int known = 0;
        for (int i = 0; i < nameCount; ++i) known |= strcmp(names[i].name, e->d_name) == 0;
        if (known) continue;
        if (e->d_type != DT_REG) fail("a new entry that is not a file");
        if (unlinkat(dirfd(dir), e->d_name, 0) != 0) fail("cannot remove a name never synced");
    }
    closedir(dir);
    for (int i = 0; i < nameCount; ++i) {
        const struct Durable* d = durableOf(names[i].ino);
        int fd = openat(folderFd, names[i].name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || (d && writeAll(fd, d->bytes, d->size) != 0)) fail("cannot put back a file");
        close(fd);
    }
    char line[96];
    int n = snprintf(line, sizeof line, "power cut after %lld writes and syncs\n", counted);
    real_write(2, line, (size_t)n);
    kill(getpid(), SIGKILL);
    _exit(99);
}

// The real calls; also from a wrapper called before this library's constructor ran.
static void resolve(void) {
    real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    real_pwrite = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite");
    real_pwrite64 = (ssize_t(*)(int, const void*, size_t, off64_t))dlsym(RTLD_NEXT, "pwrite64");
    real_writev = (ssize_t(*)(int, const struct iovec*, int))dlsym(RTLD_NEXT, "writev");
    real_ftruncate = (int (*)(int, off_t))dlsym(RTLD_NEXT, "ftruncate");
    real_ftruncate64 = (int (*)(int, off64_t))dlsym(RTLD_NEXT, "ftruncate64");
    real_fsync = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    real_fdatasync = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
}

// After a call on `fd` that succeeded (rc >= 0). Held under the lock, so that no other thread
// writes between the count and the cut.
static void counts(int fd, char kind, int rc) {
    struct stat st;
    const int where = place(fd, &st);
    if (!where || rc < 0) return;
    pthread_mutex_lock(&lock);
    ++counted;
    if (kind == 's') {
        if (where == 2) {
            keepNames();
        } else {
            keepBytes(fd, st.st_ino);
            copyMark();
        }
    }
    if (logFd >= 0) {
        char line[PATH_MAX + 64], link[64], path[PATH_MAX] = "";
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        ssize_t n = readlink(link, path, sizeof path - 1);
        path[n > 0 ? n : 0] = '\0';
        const char* base = strrchr(path, '/');
        int len = snprintf(line, sizeof line, "%lld %c %s\n", counted, kind, base ? base + 1 : path);
        writeAll(logFd, line, (size_t)len);
    }
    if (cutAfter > 0 && counted >= cutAfter) cut();  // never returns
    pthread_mutex_unlock(&lock);
}

__attribute__((constructor)) static void start(void) {
    resolve();
    const char* dir = getenv("PELKO_CUT_DIR");
    if (!dir || !*dir) return;
    if (!realpath(dir, folder)) fail("no such folder");
    struct stat st;
    if (stat(folder, &st) != 0) fail("cannot stat the folder");
    folderDev = st.st_dev;
    folderIno = st.st_ino;
    folderFd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) fail("cannot open the folder");
    const char* after = getenv("PELKO_CUT_AFTER");
    cutAfter = after ? atoll(after) : 0;
    mark = getenv("PELKO_CUT_MARK");
    const char* log = getenv("PELKO_CUT_LOG");
    if (log && *log) logFd = open(log, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    // What is there at the start is on the disk.
    keepNames();
    for (int i = 0; i < nameCount; ++i) {
        int fd = openat(folderFd, names[i].name, O_RDONLY | O_CLOEXEC);
        if (fd < 0) fail("cannot read the folder");
        keepBytes(fd, names[i].ino);
        close(fd);
    }
}

ssize_t write(int fd, const void* buf, size_t n) {
    if (!real_write) resolve();
    ssize_t rc = real_write(fd, buf, n);
    counts(fd, 'w', (int)(rc < 0 ? -1 : 0));
    return rc;
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    if (!real_pwrite) resolve();
    ssize_t rc = real_pwrite(fd, buf, n, at);
    counts(fd, 'w', (int)(rc < 0 ? -1 : 0));
    return rc;
}
ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
    if (!real_pwrite64) resolve();
    ssize_t rc = real_pwrite64(fd, buf, n, at);
    counts(fd, 'w', (int)(rc < 0 ? -1 : 0));
    return rc;
}
ssize_t writev(int fd, const struct iovec* iov, int count) {
    if (!real_writev) resolve();
    ssize_t rc = real_writev(fd, iov, count);
    counts(fd, 'w', (int)(rc < 0 ? -1 : 0));
    return rc;
}
int ftruncate(int fd, off_t size) {
    if (!real_ftruncate) resolve();
    int rc = real_ftruncate(fd, size);
    counts(fd, 't', rc);
    return rc;
}
int ftruncate64(int fd, off64_t size) {
    if (!real_ftruncate64) resolve();
    int rc = real_ftruncate64(fd, size);
    counts(fd, 't', rc);
    return rc;
}
int fsync(int fd) {
    if (!real_fsync) resolve();
    int rc = real_fsync(fd);
    counts(fd, 's', rc);
    return rc;
}
int fdatasync(int fd) {
    if (!real_fdatasync) resolve();
    int rc = real_fdatasync(fd);
    counts(fd, 's', rc);
    return rc;
}
