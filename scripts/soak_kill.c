// Preloaded into the game by scripts/soak.sh. Counts the steps of durable writes inside SOAK_DIR
// (fsync, link, rename, unlink) and kills the process with SIGKILL just before or just after step
// SOAK_KILL_AT (SOAK_KILL_AFTER=1), as a power cut would. Every completed step is appended to SOAK_LOG.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static long steps;

// The data folder itself (its own fsync) or a file in it.
static int Inside(const char* path) {
    const char* dir = getenv("SOAK_DIR");
    if (!dir || !path) return 0;
    size_t n = strlen(dir);
    return strncmp(path, dir, n) == 0 && (path[n] == '/' || path[n] == 0);
}

static void Note(const char* what, const char* path) {
    const char* log = getenv("SOAK_LOG");
    if (!log) return;
    int fd = open(log, O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0) return;
    char line[PATH_MAX + 64];
    int n = snprintf(line, sizeof line, "%ld %s %s\n", steps, what, path);
    if (n > 0) (void)!write(fd, line, (size_t)n);
    close(fd);
}

// Called around each step; dies at the chosen one.
static void Step(int after) {
    const char* at = getenv("SOAK_KILL_AT");
    const char* when = getenv("SOAK_KILL_AFTER");
    if (!at || atol(at) != steps) return;
    if ((when && atoi(when) == 1) == after) raise(SIGKILL);
}

#define AROUND(call, what, path)  \
    int inside = Inside(path);    \
    if (inside) ++steps, Step(0); \
    int rc = call;                \
    if (inside) {                 \
        Note(what, path);         \
        Step(1);                  \
    }                             \
    return rc;

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    char link[64], path[PATH_MAX] = "";
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, sizeof path - 1);
    path[n > 0 ? n : 0] = 0;
    AROUND(real(fd), "fsync", path)
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    AROUND(real(from, to), "rename", to)
}

int link(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "link");
    AROUND(real(from, to), "link", to)
}

int unlink(const char* path) {
    static int (*real)(const char*);
    if (!real) real = (int (*)(const char*))dlsym(RTLD_NEXT, "unlink");
    AROUND(real(path), "unlink", path)
}
