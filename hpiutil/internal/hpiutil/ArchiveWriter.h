// Writes a built tree as an archive: header, directory block (entries sorted without regard to case),
// then each file's data, into a temporary file that replaces the target only when complete.
#ifndef HPIUTIL_ARCHIVEWRITER_H
#define HPIUTIL_ARCHIVEWRITER_H

#include "hpiutil/ArchiveBuilder.h"
#include "base/FileAccess.h"
#include "base/ReplacingFile.h"
#include "compression/Zlib.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace prospectra {

class ArchiveWriter {
public:
    ArchiveWriter(const std::string &path, uint8_t method, uint32_t headerKey, bool encryptChunks);
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter &) = delete;
    ArchiveWriter &operator=(const ArchiveWriter &) = delete;

    bool write(BuildNode &root);

private:
    struct PendingFile {
        size_t recordPos; // inside m_block
        const BuildNode *node;
    };

    uint32_t emitDirectory(BuildNode &dir);
    bool writeFile(const PendingFile &file, uint64_t &cursor);
    bool fileData(const std::vector<uint8_t> &bytes, std::vector<uint8_t> &data);
    void appendChunk(const uint8_t *bytes, size_t count, std::vector<uint8_t> &data);
    bool writeEncrypted(uint64_t offset, std::vector<uint8_t> &bytes);

    prospectra::ReplacingFile m_out;
    uint8_t m_method;
    uint32_t m_headerKey;
    bool m_encryptChunks;
    std::unique_ptr<ZlibDeflater> m_deflater; // for zlib chunks only
    std::vector<uint8_t> m_block; // the directory block, starting at the header's end
    std::vector<PendingFile> m_files;
};

} // namespace prospectra

#endif
