/* Preloaded into the program by the speed guard (growth_test.py): counts the opens of the files whose
   last name component is OPEN_COUNT_NAME and, when the program exits, appends the count as one line to
   the file OPEN_COUNT_LOG names. Every open passes on to the C library unchanged. Each entry is
   defined by its symbol's own name, so that a program built with 64-bit file offsets (open64) and one
   built without (open) are counted alike. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static unsigned long counted;

static void count(const char* path) {
    const char* name = getenv("OPEN_COUNT_NAME");
    if (!path || !name) {
        return;
    }
    const char* slash = strrchr(path, '/');
    if (strcmp(slash ? slash + 1 : path, name) == 0) {
        ++counted;
    }
}

/* The mode is there when the flags create a file. */
static mode_t modeOf(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(args, int) : 0;
}

#define FORWARD_OPEN(fn)                                                                                     \
    int counted_##fn(const char* path, int flags, ...) __asm__(#fn);                                         \
    int counted_##fn(const char* path, int flags, ...) {                                                     \
        static int (*next)(const char*, int, ...);                                                           \
        va_list args;                                                                                        \
        va_start(args, flags);                                                                               \
        mode_t mode = modeOf(flags, args);                                                                   \
        va_end(args);                                                                                        \
        if (!next) {                                                                                         \
            next = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, #fn);                                    \
        }                                                                                                    \
        count(path);                                                                                         \
        return next(path, flags, mode);                                                                      \
    }

#define FORWARD_OPENAT(fn)                                                                                   \
    int counted_##fn(int dir, const char* path, int flags, ...) __asm__(#fn);                                \
    int counted_##fn(int dir, const char* path, int flags, ...) {                                            \
        static int (*next)(int, const char*, int, ...);                                                      \
        va_list args;                                                                                        \
        va_start(args, flags);                                                                               \
        mode_t mode = modeOf(flags, args);                                                                   \
        va_end(args);                                                                                        \
        if (!next) {                                                                                         \
            next = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, #fn);                               \
        }                                                                                                    \
        count(path);                                                                                         \
        return next(dir, path, flags, mode);                                                                 \
    }

FORWARD_OPEN(open)
FORWARD_OPEN(open64)
FORWARD_OPENAT(openat)
FORWARD_OPENAT(openat64)

__attribute__((destructor)) static void report(void) {
    const char* path = getenv("OPEN_COUNT_LOG");
    FILE* log = path ? fopen(path, "a") : NULL;
    if (log) {
        fprintf(log, "%lu\n", counted);
        fclose(log);
    }
}
