// A tiny LD_PRELOAD shim for the durability script: it makes the game die or fail exactly where a
// crash or a full disk hurts a store most, without a debugger or tracer. Only files whose names
// end in ".db", ".db-wal", ".db-shm" or ".db-journal" are affected. Set by environment:
//   GLACIER_FAULT_KILL_SYNC=N     SIGKILL at the N-th fsync/fdatasync of a store file
//   GLACIER_FAULT_KILL_PHASE=before|after   ... before the real sync (default) or after it
//   GLACIER_FAULT_KILL_WRITE=N    at the N-th write to a store file, write half of it, then SIGKILL
//   GLACIER_FAULT_FULL=PATH       while PATH exists, writes to store files fail with ENOSPC
//   GLACIER_FAULT_READONLY=PATH   while PATH exists, store files open only for reading (EACCES
//                                 for write access) and writes fail with EROFS
//   GLACIER_FAULT_MARK=PATH       created when the shim kills or refuses (see mark)
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static long syncs, writes;

static int store_name(const char* p) {
    static const char* ends[] = {".db", ".db-wal", ".db-shm", ".db-journal"};
    size_t n = strlen(p);
    for (size_t i = 0; i < sizeof ends / sizeof *ends; ++i) {
        size_t m = strlen(ends[i]);
        if (n >= m && strcmp(p + n - m, ends[i]) == 0) return 1;
    }
    return 0;
}

static int store_fd(int fd) {
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return 0;
    path[n] = 0;
    return store_name(path);
}

static int flag_on(const char* var) {
    const char* p = getenv(var);
    struct stat st;
    return p && *p && stat(p, &st) == 0;
}

static long env_long(const char* var) {
    const char* p = getenv(var);
    return p ? atol(p) : 0;
}

static void mark(void);

static int write_fault(int fd) {
    if (!store_fd(fd)) return 0;
    int e = flag_on("GLACIER_FAULT_FULL") ? ENOSPC : flag_on("GLACIER_FAULT_READONLY") ? EROFS : 0;
    if (e) mark();
    return e;
}

// GLACIER_FAULT_MARK=PATH: created just before the shim kills the process or refuses a write, so
// the script can tell its faults from its own kills.
static void mark(void) {
    const char* p = getenv("GLACIER_FAULT_MARK");
    if (p && *p) close(open(p, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
}

static void die(void) {
    mark();
    kill(getpid(), SIGKILL);
}

static int sync_common(int fd, int (*real)(int)) {
    if (store_fd(fd)) {
        long at = env_long("GLACIER_FAULT_KILL_SYNC");
        const char* phase = getenv("GLACIER_FAULT_KILL_PHASE");
        int after = phase && strcmp(phase, "after") == 0;
        if (at > 0 && ++syncs == at) {
            if (!after) die();
            real(fd);
            die();
        }
    }
    return real(fd);
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    return sync_common(fd, real);
}

int fdatasync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    return sync_common(fd, real);
}

static ssize_t torn(int fd, size_t n, ssize_t (*do_write)(int, size_t)) {
    long at = env_long("GLACIER_FAULT_KILL_WRITE");
    if (at > 0 && store_fd(fd) && ++writes == at) {
        do_write(fd, n / 2);
        die();
    }
    return -2;  // no tear: go on with the real write
}

static const void* tear_buf;
static off_t tear_off;
static ssize_t (*real_pwrite)(int, const void*, size_t, off_t);
static ssize_t (*real_write)(int, const void*, size_t);
static ssize_t tear_pwrite(int fd, size_t n) { return real_pwrite(fd, tear_buf, n, tear_off); }
static ssize_t tear_write(int fd, size_t n) { return real_write(fd, tear_buf, n); }

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t off) {
    if (!real_pwrite) real_pwrite = (ssize_t (*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite64");
    int e = write_fault(fd);
    if (e) {
        errno = e;
        return -1;
    }
    tear_buf = buf, tear_off = off;
    torn(fd, n, tear_pwrite);
    return real_pwrite(fd, buf, n, off);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t off) { return pwrite64(fd, buf, n, off); }

ssize_t write(int fd, const void* buf, size_t n) {
    if (!real_write) real_write = (ssize_t (*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    int e = write_fault(fd);
    if (e) {
        errno = e;
        return -1;
    }
    tear_buf = buf;
    torn(fd, n, tear_write);
    return real_write(fd, buf, n);
}

static int open_common(const char* path, int flags, mode_t mode, int (*real)(const char*, int, ...)) {
    if ((flags & O_ACCMODE) != O_RDONLY && store_name(path) && flag_on("GLACIER_FAULT_READONLY")) {
        errno = EACCES;
        return -1;
    }
    return real(path, flags, mode);
}

// open and open64 alike: the mode is there only when the file may be created.
#define GLACIER_OPEN_WRAPPER(name)                                                 \
    int name(const char* path, int flags, ...) {                                   \
        static int (*real)(const char*, int, ...);                                 \
        if (!real) real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, #name); \
        mode_t mode = 0;                                                           \
        if (flags & (O_CREAT | O_TMPFILE)) {                                       \
            va_list ap;                                                            \
            va_start(ap, flags);                                                   \
            mode = va_arg(ap, mode_t);                                             \
            va_end(ap);                                                            \
        }                                                                          \
        return open_common(path, flags, mode, real);                               \
    }
GLACIER_OPEN_WRAPPER(open)
GLACIER_OPEN_WRAPPER(open64)
