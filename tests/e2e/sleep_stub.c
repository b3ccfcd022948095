/* Preloaded into the program by the end-to-end cases that ask for it (run_case.py, "sleeps:"): sleep(3)
   returns at once, and each wait is appended to the file E2E_SLEEP_LOG names as its seconds, one a
   line, so a case counts the waits instead of spending them. */
#include <stdio.h>
#include <stdlib.h>

unsigned int sleep(unsigned int seconds) {
    const char* path = getenv("E2E_SLEEP_LOG");
    FILE* log = path ? fopen(path, "a") : NULL;
    if (log) {
        fprintf(log, "%u\n", seconds);
        fclose(log);
    }
    return 0;
}
