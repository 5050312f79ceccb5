/* A stand-in archive library that lacks most entry points, for the binding error. */
#include <stdint.h>

__attribute__((visibility("default"))) int32_t GetTADirectory(char *buffer) {
    buffer[0] = 0;
    return 0;
}

__attribute__((visibility("default"))) uint32_t HPIOpen(const char *archivePath) {
    (void)archivePath;
    return 0;
}
