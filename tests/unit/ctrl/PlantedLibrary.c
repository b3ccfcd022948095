/* A library that is not the simulator, for tests that plant it where it must not be loaded from.
   Loading it leaves the file "planted-loaded" in the working directory. */
#include <fcntl.h>
#include <unistd.h>

__attribute__((constructor)) static void markLoaded(void) {
    int fd = open("planted-loaded", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        close(fd);
    }
}

int ProcessLibCommand(void* packet) {
    (void)packet;
    return 1;
}
