/* A stand-in archive library with every entry point, that counts how often the game directory is asked
 * for and holds no archive at all. */
#include <stdint.h>
#include <string.h>

/* Default visibility keeps the function in the dynamic symbol table even under
   -fvisibility=hidden, so a loader can find it by name. */
#define EXPORTED __attribute__((visibility("default")))

/* Starts at zero when the library is loaded and is never reset, so the calls made by one step are
   the difference of two readings. */
static int32_t s_directoryQueries = 0;

EXPORTED int32_t directoryQueries(void) { return s_directoryQueries; }

/* There is no size parameter: the buffer must hold at least 25 bytes, 24 for the path and one for
   the terminator. The result is 24, the length without the terminator. */
EXPORTED int32_t GetTADirectory(char *buffer) {
    ++s_directoryQueries;
    strcpy(buffer, "/nonexistent/game/folder");
    return (int32_t)strlen(buffer);
}

EXPORTED uint32_t HPIOpen(const char *archivePath) { (void)archivePath; return 0; }
EXPORTED int32_t HPIClose(uint32_t hpi) { (void)hpi; return 0; }
/* Returns 0 with name, type and size left unwritten, so a caller must not read them afterwards. */
EXPORTED int32_t HPIDir(uint32_t hpi, int32_t next, const char *dir, char *name, int32_t *type, int32_t *size) {
    (void)hpi; (void)next; (void)dir; (void)name; (void)type; (void)size;
    return 0;
}
EXPORTED int32_t HPIGetFiles(uint32_t hpi, int32_t next, char *name, int32_t *type, int32_t *size) {
    (void)hpi; (void)next; (void)name; (void)type; (void)size;
    return 0;
}
/* The result is a null pointer, so HPICloseFile has no memory to release. */
EXPORTED char *HPIOpenFile(uint32_t hpi, const char *innerPath) { (void)hpi; (void)innerPath; return 0; }
EXPORTED int32_t HPICloseFile(char *data) { (void)data; return 0; }
EXPORTED int32_t HPIGet(char *dest, char *data, int32_t offset, int32_t count) {
    (void)dest; (void)data; (void)offset; (void)count;
    return 0;
}
EXPORTED int32_t HPIExtractFile(uint32_t hpi, const char *innerPath, const char *destPath) {
    (void)hpi; (void)innerPath; (void)destPath;
    return 0;
}
/* The callback is never called. */
EXPORTED uint32_t HPICreate(const char *archivePath, void *callback) { (void)archivePath; (void)callback; return 0; }
EXPORTED int32_t HPICreateDirectory(uint32_t pack, const char *innerDir) { (void)pack; (void)innerDir; return 0; }
EXPORTED int32_t HPIAddFile(uint32_t pack, const char *innerPath, const char *sourcePath) {
    (void)pack; (void)innerPath; (void)sourcePath;
    return 0;
}
EXPORTED int32_t HPIAddFileFromMemory(uint32_t pack, const char *innerPath, const char *data, int32_t size) {
    (void)pack; (void)innerPath; (void)data; (void)size;
    return 0;
}
EXPORTED int32_t HPIPackArchive(uint32_t pack, int32_t method) { (void)pack; (void)method; return 0; }
EXPORTED int32_t HPIPackFile(const char *sourcePath, const char *destPath) {
    (void)sourcePath; (void)destPath;
    return 0;
}
