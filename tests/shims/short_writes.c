/* Preloaded under a program (LD_PRELOAD) to make every write(2) short: at most 7 bytes are taken
 * at a time, as a pipe, a socket or a terminal may take them. A program that writes only once
 * per buffer loses the rest. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <unistd.h>

enum { most_taken = 7 };

ssize_t write(int fd, const void* bytes, size_t count) {
    static ssize_t (*real_write)(int, const void*, size_t);
    if (real_write == NULL) {
        /* POSIX's way to take a function from dlsym without a cast ISO C forbids. */
        *(void**)(&real_write) = dlsym(RTLD_NEXT, "write");
    }
    return real_write(fd, bytes, count < most_taken ? count : most_taken);
}
