/* Preloaded into the program by the end-to-end cases that ask for it (run_case.py, "clock:"): the wall
   clock reads the fixed time E2E_CLOCK gives, in whole seconds since the epoch (a 64-bit decimal
   number, nanoseconds zero). Without E2E_CLOCK every call passes on to the C library.

   Each entry is defined by its symbol's own name: time, clock_gettime and gettimeofday for a program
   built with a 32-bit time_t, __time64, __clock_gettime64 and __gettimeofday64 for one built with
   _TIME_BITS=64. The 32-bit entries answer a time past their range as the C library's do: -1 with
   EOVERFLOW, the result left unwritten. clock_gettime fakes the realtime clocks only; the monotonic
   and every other clock pass on unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>

/* The layouts of the two kinds of entry, declared here: the build's own struct timespec is one of
   them, depending on _TIME_BITS. */
struct clock_timespec32 {
    int32_t tv_sec;
    int32_t tv_nsec;
};
struct clock_timespec64 {
    int64_t tv_sec;
    int32_t tv_nsec;
    int32_t pad;
};
struct clock_timeval32 {
    int32_t tv_sec;
    int32_t tv_usec;
};
struct clock_timeval64 {
    int64_t tv_sec;
    int64_t tv_usec;
};

_Static_assert(sizeof(struct clock_timespec64) == 16 && offsetof(struct clock_timespec64, tv_nsec) == 8,
               "the 64-bit timespec of i386");
#ifdef __USE_TIME_BITS64
_Static_assert(sizeof(struct timespec) == sizeof(struct clock_timespec64) &&
                   sizeof(struct timeval) == sizeof(struct clock_timeval64),
               "the build's own timespec and timeval are the 64-bit ones");
#endif

/* The fixed time: 1 with it in *out, 0 for the real clock. A value that is not a decimal number ends
   the program, so that a case never runs on the real clock by mistake. */
static int fixedTime(int64_t* out) {
    static int looked;
    static int fixed;
    static int64_t seconds;
    /* Threads that look at once set the same values. */
    if (!__atomic_load_n(&looked, __ATOMIC_ACQUIRE)) {
        const char* text = getenv("E2E_CLOCK");
        if (text && *text) {
            char* end = NULL;
            errno = 0;
            long long value = strtoll(text, &end, 10);
            if (errno != 0 || *end != '\0') {
                fprintf(stderr, "clock stub: E2E_CLOCK=%s is no number of seconds\n", text);
                abort();
            }
            seconds = value;
            fixed = 1;
        }
        __atomic_store_n(&looked, 1, __ATOMIC_RELEASE);
    }
    *out = seconds;
    return fixed;
}

static int fitsTime32(int64_t seconds) {
    return seconds >= INT32_MIN && seconds <= INT32_MAX;
}

static int isRealtime(clockid_t clock) {
    return clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE;
}

/* The zone gettimeofday is given is filled with zeros, as the C library does. */
static void clearZone(void* zone) {
    if (zone) {
        memset(zone, 0, 2 * sizeof(int));
    }
}

/* The C library's entry of that name, looked up once into *slot. */
static void* next(void** slot, const char* name) {
    if (!*slot) {
        void* fn = dlsym(RTLD_NEXT, name);
        if (!fn) {
            fprintf(stderr, "clock stub: no %s after this library\n", name);
            abort();
        }
        *slot = fn;
    }
    return *slot;
}

int32_t stub_time32(int32_t* out) __asm__("time");
int32_t stub_time32(int32_t* out) {
    int64_t now;
    if (!fixedTime(&now)) {
        static void* real;
        return ((int32_t(*)(int32_t*))next(&real, "time"))(out);
    }
    if (!fitsTime32(now)) {
        errno = EOVERFLOW;
        return -1;
    }
    if (out) {
        *out = (int32_t)now;
    }
    return (int32_t)now;
}

int64_t stub_time64(int64_t* out) __asm__("__time64");
int64_t stub_time64(int64_t* out) {
    int64_t now;
    if (!fixedTime(&now)) {
        static void* real;
        return ((int64_t(*)(int64_t*))next(&real, "__time64"))(out);
    }
    if (out) {
        *out = now;
    }
    return now;
}

int stub_clock_gettime32(clockid_t clock, struct clock_timespec32* out) __asm__("clock_gettime");
int stub_clock_gettime32(clockid_t clock, struct clock_timespec32* out) {
    int64_t now;
    if (!isRealtime(clock) || !fixedTime(&now)) {
        static void* real;
        return ((int (*)(clockid_t, struct clock_timespec32*))next(&real, "clock_gettime"))(clock, out);
    }
    if (!fitsTime32(now)) {
        errno = EOVERFLOW;
        return -1;
    }
    out->tv_sec = (int32_t)now;
    out->tv_nsec = 0;
    return 0;
}

int stub_clock_gettime64(clockid_t clock, struct clock_timespec64* out) __asm__("__clock_gettime64");
int stub_clock_gettime64(clockid_t clock, struct clock_timespec64* out) {
    int64_t now;
    if (!isRealtime(clock) || !fixedTime(&now)) {
        static void* real;
        return ((int (*)(clockid_t, struct clock_timespec64*))next(&real, "__clock_gettime64"))(clock, out);
    }
    out->tv_sec = now;
    out->tv_nsec = 0;
    out->pad = 0;
    return 0;
}

int stub_gettimeofday32(struct clock_timeval32* out, void* zone) __asm__("gettimeofday");
int stub_gettimeofday32(struct clock_timeval32* out, void* zone) {
    int64_t now;
    if (!fixedTime(&now)) {
        static void* real;
        return ((int (*)(struct clock_timeval32*, void*))next(&real, "gettimeofday"))(out, zone);
    }
    if (!fitsTime32(now)) {
        errno = EOVERFLOW;
        return -1;
    }
    if (out) {
        out->tv_sec = (int32_t)now;
        out->tv_usec = 0;
    }
    clearZone(zone);
    return 0;
}

int stub_gettimeofday64(struct clock_timeval64* out, void* zone) __asm__("__gettimeofday64");
int stub_gettimeofday64(struct clock_timeval64* out, void* zone) {
    int64_t now;
    if (!fixedTime(&now)) {
        static void* real;
        return ((int (*)(struct clock_timeval64*, void*))next(&real, "__gettimeofday64"))(out, zone);
    }
    if (out) {
        out->tv_sec = now;
        out->tv_usec = 0;
    }
    clearZone(zone);
    return 0;
}
