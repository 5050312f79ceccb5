/*
 * Fetches the bytes of one map copy, loose or archived, and turns the bytes of a .tnt and an .ota
 * into a pair of SHA-256 texts. What readCopyFile returns fits identityOf directly, where a
 * missing value becomes an empty hash.
 */
#include "mapcollection/MapIdentity.h"

#include "base/FileAccess.h"
#include "digest/Sha256.h"
#include "mapcollection/MapOta.h"

namespace prospectra {

namespace {

// An empty text is still hashed; only an absent one gives none, so an empty file stays distinct
// from an unreadable one.
std::optional<std::string> hexOfText(const std::optional<std::string> &text) {
    if (!text)
        return std::nullopt;
    return sha256Hex({reinterpret_cast<const uint8_t *>(text->data()), text->size()});
}

} // namespace

std::optional<std::string> readCopyFile(GameFiles &files, const MapCopy &copy, bool ota) {
    const std::string &path = ota ? copy.otaPath : copy.sourcePath;
    const std::string &entry = ota ? copy.otaEntry : copy.entry;
    const std::size_t limit = ota ? kMaxOtaBytes : kMaxTntBytes;
    if (path.empty())
        return std::nullopt;
    if (entry.empty()) {
        const std::optional<std::vector<uint8_t>> bytes = readWholeFile(path, limit);
        if (!bytes)
            return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
    }
    const Archive archive = Archive::open(path, files.entryPoints());
    if (!archive)
        return std::nullopt;
    const ArchivedFile file = archive.openFile(("maps\\" + entry).c_str());
    if (!file)
        return std::nullopt;
    const int64_t size = file.size();
    // Tested before the copy below, so an oversized entry is not duplicated in memory.
    if (size < 0 || uint64_t(size) > limit)
        return std::nullopt;
    return std::string(file.data(), std::size_t(size));
}

MapIdentity identityOf(const std::optional<std::string> &tnt, const std::optional<std::string> &ota) {
    return {hexOfText(tnt).value_or(""), hexOfText(ota).value_or("")};
}

} // namespace prospectra
