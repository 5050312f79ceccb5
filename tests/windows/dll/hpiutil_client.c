/* A program of someone else's, as far as the archive library can tell: it binds the library at run time
 * by the exported names alone (LoadLibrary and GetProcAddress on Windows, dlopen and dlsym elsewhere), with
 * no import library and nothing linked; the public header gives it only the types. One source for both
 * systems, so that what the Windows DLL answers can be compared with what the Linux library answers.
 *
 *   hpiutil_client LIBRARY names
 *       the names it binds, one a line
 *   hpiutil_client LIBRARY read ARCHIVE FOLDER
 *       lists ARCHIVE by a walk of its directories, as the list of its files and as its numbered entries,
 *       and writes every file three times: read through HPIOpenFile and HPIGet into FOLDER/read, extracted
 *       by path into FOLDER/file and by entry number into FOLDER/entry
 *   hpiutil_client LIBRARY pack FILE ARCHIVE METHOD KEY ENCRYPT-CHUNKS
 *       packs ARCHIVE: an empty folder Empty\Deeper, FILE as Disk\file.bin and its bytes given from memory
 *       as Memory\copy.bin
 *   hpiutil_client LIBRARY pack-file FILE ARCHIVE
 *       FILE alone into a new ARCHIVE
 *   hpiutil_client LIBRARY refusals ARCHIVE NOT-AN-ARCHIVE FOLDER
 *       what the calls must refuse: archives that do not open, inner files that are not there, handles and
 *       blocks the library did not hand out, names and methods it does not take; FOLDER for the files that
 *       must not appear
 *   hpiutil_client LIBRARY game
 *       the game directory and the hint about it
 *
 * Exit status: 0 when every call answered as it must, 1 when one did not, 2 for a wrong command line, 3
 * when the library or one of its functions cannot be bound.
 */
#include "hpiutil/hpiutil.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The thin part that differs between the systems: binding a library and making a folder. */
#ifdef _WIN32
#include <direct.h>
#include <windows.h>
typedef HMODULE Library;
static Library openLibrary(const char *path) { return LoadLibraryA(path); }
static void (*findFunction(Library library, const char *name))(void)
{
    return (void (*)(void))GetProcAddress(library, name);
}
static int makeFolder(const char *path) { return _mkdir(path) == 0 || errno == EEXIST; }
#else
#include <dlfcn.h>
#include <sys/stat.h>
typedef void *Library;
static Library openLibrary(const char *path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
static void (*findFunction(Library library, const char *name))(void)
{
    void *found = dlsym(library, name);
    void (*function)(void) = NULL;
    memcpy(&function, &found, sizeof function); /* POSIX guarantees the two have one representation */
    return function;
}
static int makeFolder(const char *path) { return mkdir(path, 0777) == 0 || errno == EEXIST; }
#endif

/* Every function of the library's C interface, bound under its exported name. */
#define HPI_FUNCTIONS(X)                                                                                     \
    X(GetTADirectory)                                                                                        \
    X(GetTADirectoryHint)                                                                                    \
    X(HPIOpen)                                                                                               \
    X(HPIClose)                                                                                              \
    X(HPIDir)                                                                                                \
    X(HPIGetFiles)                                                                                           \
    X(HPIGetEntries)                                                                                         \
    X(HPIOpenFile)                                                                                           \
    X(HPICloseFile)                                                                                          \
    X(HPIGet)                                                                                                \
    X(HPIExtractFile)                                                                                        \
    X(HPIExtractEntry)                                                                                       \
    X(HPICreate)                                                                                             \
    X(HPICreateDirectory)                                                                                    \
    X(HPIAddFile)                                                                                            \
    X(HPIAddFileFromMemory)                                                                                  \
    X(HPIPackArchive)                                                                                        \
    X(HPIPackFile)                                                                                           \
    X(HPISetEncryption)

#define HPI_POINTER(name) __typeof__(name) *name;
static struct {
    HPI_FUNCTIONS(HPI_POINTER)
} hpi;

static int bindLibrary(const char *path)
{
    Library library = openLibrary(path);
    if (!library) {
        fprintf(stderr, "cannot load the archive library %s\n", path);
        return 0;
    }
    int missing = 0;
#define HPI_BIND(name)                                                                                       \
    {                                                                                                        \
        void (*found)(void) = findFunction(library, #name);                                                  \
        if (!found) {                                                                                        \
            fprintf(stderr, "the archive library %s does not export %s\n", path, #name);                    \
            ++missing;                                                                                       \
        }                                                                                                    \
        hpi.name = (__typeof__(hpi.name))found;                                                              \
    }
    HPI_FUNCTIONS(HPI_BIND)
#undef HPI_BIND
    return missing == 0;
}

static int wrong = 0; /* answers that were not what they must be */

static void expect(const char *what, int good)
{
    printf("%s: %s\n", good ? "ok" : "WRONG", what);
    if (!good)
        wrong = 1;
}

/* Paths are built in buffers of this size; an archive's inner paths are at most 259 bytes. */
enum { kPathSize = 4096 };

static int join(char *out, const char *first, const char *separator, const char *second)
{
    const int n = snprintf(out, kPathSize, "%s%s%s", first, *first ? separator : "", second);
    return n >= 0 && n < kPathSize;
}

/* FOLDER/TREE/inner path, the inner backslashes as slashes, which both systems take. */
static int outsidePath(char *out, const char *folder, const char *tree, const char *inner)
{
    const int n = snprintf(out, kPathSize, "%s/%s/%s", folder, tree, inner);
    if (n < 0 || n >= kPathSize)
        return 0;
    for (char *c = out + strlen(folder) + strlen(tree) + 2; *c; ++c)
        if (*c == '\\')
            *c = '/';
    return 1;
}

/* A name from the archive becomes part of a path on disk: it must name one entry inside its folder. */
static int safeName(const char *name)
{
    return *name && strcmp(name, ".") != 0 && strcmp(name, "..") != 0 && !strpbrk(name, "/\\:");
}

static int exists(const char *path)
{
    FILE *file = fopen(path, "rb");
    if (file)
        fclose(file);
    return file != NULL;
}

/* ---- names ---- */

static int printNames(void)
{
#define HPI_NAME(name) puts(#name);
    HPI_FUNCTIONS(HPI_NAME)
#undef HPI_NAME
    return 0;
}

/* ---- read ---- */

enum { kDepthLimit = 64 };

static void walk(uint32_t archive, const char *dir, int depth)
{
    if (depth > kDepthLimit) {
        expect("the directories end within 64 levels", 0);
        return;
    }
    char name[HPI_MAX_NAME];
    int32_t type = 0, size = 0;
    for (int32_t next = hpi.HPIDir(archive, 0, dir, name, &type, &size); next != 0;
         next = hpi.HPIDir(archive, next, dir, name, &type, &size)) {
        char path[kPathSize];
        if (!join(path, dir, "\\", name)) {
            expect("an inner path fits", 0);
            return;
        }
        printf("%s %10d  %s\n", type ? "dir " : "file", (int)size, path);
        if (type)
            walk(archive, path, depth + 1);
    }
}

static void listFiles(uint32_t archive)
{
    char name[HPI_MAX_NAME];
    int32_t type = 0, size = 0;
    for (int32_t next = hpi.HPIGetFiles(archive, 0, name, &type, &size); next != 0;
         next = hpi.HPIGetFiles(archive, next, name, &type, &size))
        printf("%10d  %s\n", (int)size, name);
}

/* Reads the file through HPIGet in pieces of an odd size, so that the last one is short. */
enum { kPiece = 1000 };

static void readThroughGet(uint32_t archive, const char *inner, int32_t size, const char *destination)
{
    char *data = hpi.HPIOpenFile(archive, inner);
    if (!data) {
        expect("HPIOpenFile opens a listed file", 0);
        return;
    }
    FILE *out = fopen(destination, "wb");
    int good = out != NULL;
    char piece[kPiece];
    for (int32_t offset = 0; good && offset < size; offset += kPiece) {
        const int32_t want = size - offset < kPiece ? size - offset : kPiece;
        good = hpi.HPIGet(piece, data, offset, kPiece) == want && fwrite(piece, 1, (size_t)want, out) == (size_t)want;
    }
    if (out && fclose(out) != 0)
        good = 0;
    if (!good)
        expect("HPIGet gives a listed file's bytes, the last piece short", 0);
    if (data[size] != 0 || hpi.HPIGet(piece, data, size, kPiece) != 0)
        expect("a block from HPIOpenFile ends in a zero byte, and HPIGet gives nothing past its end", 0);
    if (!hpi.HPICloseFile(data))
        expect("HPICloseFile frees a block of HPIOpenFile", 0);
}

static int readArchive(const char *archivePath, const char *folder)
{
    const uint32_t archive = hpi.HPIOpen(archivePath);
    if (!archive) {
        expect("HPIOpen opens the archive", 0);
        return 1;
    }
    const char *trees[] = {"read", "file", "entry"};
    makeFolder(folder);
    for (int t = 0; t < 3; ++t) {
        char path[kPathSize];
        if (!outsidePath(path, folder, trees[t], "") || !makeFolder(path))
            expect("the output folders are made", 0);
    }
    printf("-- walk\n");
    walk(archive, "", 0);
    printf("-- files\n");
    listFiles(archive);

    printf("-- entries\n");
    char **paths = NULL; /* each entry's inner path, by number */
    int32_t kept = 0;
    char name[HPI_MAX_NAME];
    int32_t type = 0, size = 0, parent = 0, current = 0;
    for (int32_t next = hpi.HPIGetEntries(archive, 0, name, &type, &size, &parent); next != 0;
         current = next, next = hpi.HPIGetEntries(archive, next, name, &type, &size, &parent)) {
        char inner[kPathSize];
        if (next != current + 1 || parent < -1 || parent >= current || !safeName(name) ||
            !join(inner, parent < 0 ? "" : paths[parent], "\\", name)) {
            expect("entries come in number order, each after its directory, with a name of its own", 0);
            break;
        }
        char **grown = realloc(paths, sizeof *paths * (size_t)(current + 1));
        if (!grown || !(grown[current] = malloc(strlen(inner) + 1))) {
            paths = grown;
            expect("memory for the entries", 0);
            break;
        }
        paths = grown;
        strcpy(paths[current], inner);
        kept = current + 1;
        printf("%5d %5d %s %10d  %s\n", (int)current, (int)parent, type ? "dir " : "file", (int)size, name);
        char outside[3][kPathSize];
        for (int t = 0; t < 3; ++t)
            if (!outsidePath(outside[t], folder, trees[t], inner) || (type && !makeFolder(outside[t])))
                expect("a folder of the archive is made on disk", 0);
        if (type)
            continue;
        readThroughGet(archive, inner, size, outside[0]);
        if (!hpi.HPIExtractFile(archive, inner, outside[1]))
            expect("HPIExtractFile writes a listed file", 0);
        if (!hpi.HPIExtractEntry(archive, current, outside[2]))
            expect("HPIExtractEntry writes a listed file", 0);
    }
    for (int32_t k = 0; k < kept; ++k)
        free(paths[k]);
    free(paths);
    expect("HPIClose releases the archive", hpi.HPIClose(archive) != 0);
    return wrong;
}

/* ---- pack ---- */

static char *readFile(const char *path, int32_t *size)
{
    FILE *in = fopen(path, "rb");
    if (!in)
        return NULL;
    char *bytes = NULL;
    long length = -1;
    if (fseek(in, 0, SEEK_END) == 0 && (length = ftell(in)) >= 0 && length < INT32_MAX && fseek(in, 0, SEEK_SET) == 0 &&
        (bytes = malloc((size_t)length + 1)) != NULL && fread(bytes, 1, (size_t)length, in) == (size_t)length) {
        *size = (int32_t)length;
    } else {
        free(bytes);
        bytes = NULL;
    }
    fclose(in);
    return bytes;
}

static int packArchive(const char *file, const char *archivePath, int32_t method, int32_t key, int32_t chunks)
{
    int32_t size = 0;
    char *bytes = readFile(file, &size);
    if (!bytes) {
        fprintf(stderr, "cannot read %s\n", file);
        return 1;
    }
    const uint32_t pack = hpi.HPICreate(archivePath, NULL);
    expect("HPICreate starts an archive", pack != 0);
    expect("HPISetEncryption takes a key and the inner encryption", hpi.HPISetEncryption(pack, key, chunks) != 0);
    expect("HPICreateDirectory makes a folder and its parent", hpi.HPICreateDirectory(pack, "Empty\\Deeper") != 0);
    expect("HPIAddFile adds a file from disk", hpi.HPIAddFile(pack, "Disk\\file.bin", file) != 0);
    expect("HPIAddFileFromMemory adds bytes", hpi.HPIAddFileFromMemory(pack, "Memory\\copy.bin", bytes, size) != 0);
    /* The copy is taken at once: what the caller does with its bytes afterwards is its own business. */
    memset(bytes, 0x55, (size_t)size);
    free(bytes);
    expect("HPIPackArchive writes the archive", hpi.HPIPackArchive(pack, method) != 0);
    return wrong;
}

/* ---- refusals ---- */

static int refuse(const char *archivePath, const char *notAnArchive, const char *folder)
{
    char missing[kPathSize], destination[kPathSize];
    makeFolder(folder);
    if (!join(missing, folder, "/", "missing.hpi") || !join(destination, folder, "/", "never written"))
        return 2;
    expect("HPIOpen refuses a missing file", hpi.HPIOpen(missing) == 0);
    expect("HPIOpen refuses a file that is no archive", hpi.HPIOpen(notAnArchive) == 0);
    expect("HPIOpen refuses a folder", hpi.HPIOpen(folder) == 0);

    const uint32_t archive = hpi.HPIOpen(archivePath);
    expect("HPIOpen opens the archive", archive != 0);
    char name[HPI_MAX_NAME], directory[HPI_MAX_NAME] = "", file[kPathSize] = "";
    int32_t type = 0, size = 0;
    for (int32_t next = hpi.HPIDir(archive, 0, "", name, &type, &size); next != 0 && !*directory;
         next = hpi.HPIDir(archive, next, "", name, &type, &size))
        if (type)
            strcpy(directory, name);
    hpi.HPIGetFiles(archive, 0, file, &type, &size);
    expect("the archive has a directory at its root and a file", *directory && *file);

    expect("HPIOpenFile refuses a missing inner file", hpi.HPIOpenFile(archive, "no such file.txt") == NULL);
    expect("HPIOpenFile refuses a directory", hpi.HPIOpenFile(archive, directory) == NULL);
    expect("HPIExtractFile refuses a missing inner file",
           hpi.HPIExtractFile(archive, "no such file.txt", destination) == 0 && !exists(destination));
    expect("HPIExtractFile refuses a directory",
           hpi.HPIExtractFile(archive, directory, destination) == 0 && !exists(destination));
    expect("HPIExtractEntry refuses entry -1",
           hpi.HPIExtractEntry(archive, -1, destination) == 0 && !exists(destination));
    expect("HPIExtractEntry refuses an entry past the last",
           hpi.HPIExtractEntry(archive, 1000000, destination) == 0 && !exists(destination));
    expect("HPIDir finds nothing in a missing directory",
           hpi.HPIDir(archive, 0, "no such directory", name, &type, &size) == 0);

    char foreign[16] = "not the library";
    char piece[16];
    expect("HPICloseFile refuses a block it did not hand out", hpi.HPICloseFile(foreign) == 0);
    expect("HPIGet refuses a block it did not hand out", hpi.HPIGet(piece, foreign, 0, 1) == 0);
    char *data = hpi.HPIOpenFile(archive, file);
    expect("HPIOpenFile opens a file by its listed path", data != NULL);
    if (data) {
        expect("HPIGet refuses a negative offset", hpi.HPIGet(piece, data, -1, 1) == 0);
        expect("HPIGet refuses a negative count", hpi.HPIGet(piece, data, 0, -1) == 0);
        expect("HPICloseFile frees the block", hpi.HPICloseFile(data) != 0);
    }

    expect("HPIClose releases the archive", hpi.HPIClose(archive) != 0);
    expect("HPIClose refuses the released handle", hpi.HPIClose(archive) == 0);
    expect("HPIGetFiles lists nothing of a released handle", hpi.HPIGetFiles(archive, 0, name, &type, &size) == 0);
    expect("HPIOpenFile refuses a released handle", hpi.HPIOpenFile(archive, file) == NULL);
    expect("HPIClose refuses handle 0", hpi.HPIClose(0) == 0);

    expect("HPICreateDirectory refuses handle 0", hpi.HPICreateDirectory(0, "folder") == 0);
    expect("HPIAddFileFromMemory refuses handle 0", hpi.HPIAddFileFromMemory(0, "file", "x", 1) == 0);
    expect("HPISetEncryption refuses handle 0", hpi.HPISetEncryption(0, 0, 1) == 0);
    expect("HPIPackArchive refuses handle 0", hpi.HPIPackArchive(0, HPI_METHOD_STORED) == 0);

    const uint32_t pack = hpi.HPICreate(destination, NULL);
    expect("HPICreate starts an archive", pack != 0);
    expect("HPICreateDirectory refuses ..", hpi.HPICreateDirectory(pack, "..") == 0);
    expect("HPIAddFileFromMemory adds a file", hpi.HPIAddFileFromMemory(pack, "taken", "x", 1) != 0);
    expect("HPICreateDirectory refuses the name of a file", hpi.HPICreateDirectory(pack, "taken") == 0);
    expect("HPIPackArchive refuses an unknown method, writing nothing",
           hpi.HPIPackArchive(pack, 7) == 0 && !exists(destination));
    expect("HPIPackArchive has released the handle", hpi.HPIPackArchive(pack, HPI_METHOD_STORED) == 0);

    const uint32_t unreadable = hpi.HPICreate(destination, NULL);
    expect("HPIAddFile takes a source it reads only when packing", hpi.HPIAddFile(unreadable, "gone", missing) != 0);
    expect("HPIPackArchive fails on a source that cannot be read, writing nothing",
           hpi.HPIPackArchive(unreadable, HPI_METHOD_ZLIB) == 0 && !exists(destination));
    expect("HPIPackFile refuses a missing source, writing nothing",
           hpi.HPIPackFile(missing, destination) == 0 && !exists(destination));
    return wrong;
}

/* ---- game ---- */

static int game(void)
{
    char directory[HPI_MAX_NAME];
    memset(directory, 'x', sizeof directory);
    const int32_t length = hpi.GetTADirectory(directory);
    expect("GetTADirectory returns the length of its zero-terminated text",
           memchr(directory, 0, sizeof directory) && (size_t)length == strlen(directory));
    printf("directory: %s\n", directory);

    enum { kShort = 8 };
    char cut[kShort];
    const int32_t whole = hpi.GetTADirectoryHint(cut, kShort);
    char *hint = whole >= 0 ? malloc((size_t)whole + 1) : NULL;
    if (!hint) {
        expect("GetTADirectoryHint says the length of its line", 0);
        return wrong;
    }
    expect("GetTADirectoryHint says the whole length, and gives it all with room",
           hpi.GetTADirectoryHint(hint, whole + 1) == whole && strlen(hint) == (size_t)whole);
    const size_t kept = (size_t)whole < kShort - 1 ? (size_t)whole : kShort - 1;
    expect("GetTADirectoryHint cuts the line to the buffer", strlen(cut) == kept && strncmp(cut, hint, kept) == 0);
    printf("hint: %s\n", hint);
    free(hint);
    return wrong;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "Usage: hpiutil_client LIBRARY names|read|pack|pack-file|refusals|game ARGUMENTS...\n");
        return 2;
    }
    if (!bindLibrary(argv[1]))
        return 3;
    const char *command = argv[2];
    argc -= 3;
    argv += 3;
    if (strcmp(command, "names") == 0 && argc == 0)
        return printNames();
    if (strcmp(command, "read") == 0 && argc == 2)
        return readArchive(argv[0], argv[1]);
    if (strcmp(command, "pack") == 0 && argc == 5)
        return packArchive(argv[0], argv[1], atoi(argv[2]), (int32_t)strtol(argv[3], NULL, 0), atoi(argv[4]));
    if (strcmp(command, "pack-file") == 0 && argc == 2) {
        expect("HPIPackFile packs one file", hpi.HPIPackFile(argv[0], argv[1]) != 0);
        return wrong;
    }
    if (strcmp(command, "refusals") == 0 && argc == 3)
        return refuse(argv[0], argv[1], argv[2]);
    if (strcmp(command, "game") == 0 && argc == 0)
        return game();
    fprintf(stderr, "hpiutil_client: unknown command or wrong arguments: %s\n", command);
    return 2;
}
