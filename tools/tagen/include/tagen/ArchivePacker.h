#ifndef TAGEN_ARCHIVEPACKER_H
#define TAGEN_ARCHIVEPACKER_H

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace prospectra {

// Collects the files of one archive and packs them through the archive library.
class ArchivePacker {
public:
    // method: 0 stored, 1 LZ77, 2 zlib; headerKey 0 for no outer encryption.
    ArchivePacker(std::filesystem::path path, int method, int headerKey = 0)
        : m_path(std::move(path)), m_method(method), m_headerKey(headerKey)
    {
    }

    void add(const std::string &innerPath, std::vector<uint8_t> bytes);
    // Writes the archive; throws std::runtime_error when the library refuses.
    void write() const;

private:
    std::filesystem::path m_path;
    int m_method;
    int m_headerKey;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> m_files;
};

} // namespace prospectra

#endif
