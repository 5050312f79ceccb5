/* hpiutil: reading and writing the game's HPI archives (.hpi, .ufo, .ccx, .gpf, .gp3).
 *
 * A C interface so that both programs (and any other tool) can bind it, at run time or at link time.
 * Nothing throws across it: failures are reported as 0 or a null pointer.
 *
 * Archive and build handles are 32-bit numbers from a table inside the library; 0 means failure. A stale
 * or foreign handle is refused, never dereferenced. Paths inside an archive use backslashes and match
 * without regard to case; "" is the root directory.
 */
#ifndef HPIUTIL_H
#define HPIUTIL_H

#include <stdint.h>

#if defined(_WIN32)
#define HPIUTIL_API __declspec(dllexport)
#else
#define HPIUTIL_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Name-buffer size that every call writing a name or path relies on (zero terminator included). */
#define HPI_MAX_NAME 260

/* Compression methods for HPIPackArchive. */
#define HPI_METHOD_STORED 0
#define HPI_METHOD_LZ77 1
#define HPI_METHOD_ZLIB 2

/* Fills buffer (at most 260 bytes) with the recorded game directory, zero-terminated, without a trailing
 * separator; an empty string when none is recorded, and when the recorded path does not fit (a cut path
 * would name another directory). Returns the length of the text. The record is the "Dir" value of the
 * game's uninstall section in $XDG_CONFIG_HOME/prospectra/registry.ini (~/.config/... without it).
 * When it records nothing, the answer is the first folder holding a game archive among the one the Wine
 * prefix's registry names ($WINEPREFIX, else ~/.wine) and Steam's libraries; it is not recorded.
 * On Windows the record is in %APPDATA%\prospectra\registry.ini, and the search takes the installer's
 * "Dir" value in the registry's 64-bit view, then its 32-bit view, then the Steam libraries of the folder
 * that Steam's own value SteamPath names. */
HPIUTIL_API int32_t GetTADirectory(char *buffer);

/* Extension for our programs: when GetTADirectory has no folder to offer that can be read, one line for a
 * person, starting "No game directory", that tells the recorded folder, where it is recorded and what is
 * wrong with it, or, with nothing recorded, where the search looked; and how to set the folder. An empty
 * string when the game directory can be read. Writes at most size bytes with the terminator (the rest
 * of a longer line is cut); returns the length of the whole line, so a caller can ask again with room. */
HPIUTIL_API int32_t GetTADirectoryHint(char *buffer, int32_t size);

/* Opens an archive (a regular file) for reading; the directory is read and checked once here. 0 when the
 * file is missing, is not an archive of the game's version, or any offset or count of its directory
 * lies outside the file or forms a cycle. */
HPIUTIL_API uint32_t HPIOpen(const char *archivePath);
/* Releases an archive handle. Non-zero on success, 0 for an unknown handle. */
HPIUTIL_API int32_t HPIClose(uint32_t hpi);

/* One direct entry of dir per call. Pass next = 0 for the first entry, then the value the previous call
 * returned. Writes the entry's bare name (at most 260 bytes with its terminator; the rest of the buffer
 * is left as it was), *type non-zero for a subdirectory, *size the file's size (0 for a directory).
 * Returns the cursor for the following call, 0 when no entry is left. */
HPIUTIL_API int32_t HPIDir(uint32_t hpi, int32_t next, const char *dir, char *name, int32_t *type,
                           int32_t *size);

/* Every file of the archive, depth first in directory order, one per call, with its full inner path
 * (backslashes, cut to 259 characters); *type is always 0. Same cursor protocol as HPIDir. */
HPIUTIL_API int32_t HPIGetFiles(uint32_t hpi, int32_t next, char *name, int32_t *type, int32_t *size);

/* Every entry of the archive, directories too, depth first in directory order with each directory before
 * its contents, one per call: the bare name as HPIDir writes it, *type non-zero for a directory, *size as
 * HPIDir, and *parent the number of the entry's directory (-1 for an entry of the root). The call with
 * next = n yields entry number n; same cursor protocol as HPIDir. Unlike a path, a number tells apart
 * directories whose names differ only in case, and bare names add up to full paths of any length. */
HPIUTIL_API int32_t HPIGetEntries(uint32_t hpi, int32_t next, char *name, int32_t *type, int32_t *size,
                                  int32_t *parent);

/* The whole file, followed by one zero byte; valid until HPICloseFile. Null when absent, a directory, or
 * broken (a bad chunk, checksum or size). */
HPIUTIL_API char *HPIOpenFile(uint32_t hpi, const char *innerPath);
/* Frees a block from HPIOpenFile. Non-zero on success, 0 for a pointer the library did not hand out. */
HPIUTIL_API int32_t HPICloseFile(char *data);
/* Copies count bytes from offset of a block from HPIOpenFile into dest; returns the bytes copied (fewer
 * at the end of the file, 0 for a foreign block or a negative range). */
HPIUTIL_API int32_t HPIGet(char *dest, char *data, int32_t offset, int32_t count);

/* Writes one file of the archive to destPath, replacing any file there. Non-zero when the whole file was
 * written; on failure (the file absent or damaged, the destination not writable) destPath is as it was. */
HPIUTIL_API int32_t HPIExtractFile(uint32_t hpi, const char *innerPath, const char *destPath);

/* HPIExtractFile for the file that is entry number entry of HPIGetEntries. */
HPIUTIL_API int32_t HPIExtractEntry(uint32_t hpi, int32_t entry, const char *destPath);

/* Starts a new archive that HPIPackArchive will write to archivePath. callback is reserved (pass 0). */
HPIUTIL_API uint32_t HPICreate(const char *archivePath, void *callback);
/* Adds an (empty) directory; parents are created as needed. Non-zero on success; 0 where a file has
 * that name. Names are 1 to 259 bytes and neither "." nor ".."; a whole inner path (its names joined by
 * single backslashes) is at most 259 bytes, what the name buffers of the readers hold. */
HPIUTIL_API int32_t HPICreateDirectory(uint32_t pack, const char *innerDir);
/* Adds a file whose bytes are read from sourcePath when the archive is packed (a source that cannot be
 * read then makes the pack fail). Adding the same inner path again replaces the earlier file. Names and
 * paths as for HPICreateDirectory. Non-zero on success. */
HPIUTIL_API int32_t HPIAddFile(uint32_t pack, const char *innerPath, const char *sourcePath);
/* Adds a file from memory; the bytes are copied at once. Non-zero on success. */
HPIUTIL_API int32_t HPIAddFileFromMemory(uint32_t pack, const char *innerPath, const char *data,
                                         int32_t size);
/* Writes the archive (method 0 stored, 1 LZ77, 2 zlib) to a new file that takes the target's place only
 * when complete, so a failed or interrupted pack never destroys an existing archive nor leaves a partial
 * one beside it. Directory
 * entries are written sorted without regard to case; files of methods 1 and 2 are cut into chunks of
 * 64 KiB. The build handle is released in every case, also for an unknown method. Non-zero on success. */
HPIUTIL_API int32_t HPIPackArchive(uint32_t pack, int32_t method);
/* Packs one file: sourcePath becomes the only file of a new zlib archive at destPath, under its bare
 * file name. Non-zero on success. */
HPIUTIL_API int32_t HPIPackFile(const char *sourcePath, const char *destPath);

/* Extension for our tools and tests: the outer encryption key written into the header (0 for none; only
 * its low 8 bits matter) and whether chunk payloads get inner encryption (the game's archives always do).
 * Defaults: key 0, inner encryption on. Non-zero on success. */
HPIUTIL_API int32_t HPISetEncryption(uint32_t pack, int32_t headerKey, int32_t encryptChunks);

#ifdef __cplusplus
}
#endif

#endif
