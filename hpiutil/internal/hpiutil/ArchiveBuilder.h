// A new archive being put together: a tree of directories and files (from disk or from memory) that
// pack() writes in one go.
#ifndef HPIUTIL_ARCHIVEBUILDER_H
#define HPIUTIL_ARCHIVEBUILDER_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace prospectra {

struct BuildNode {
    std::string name;
    bool isDirectory = false;
    std::string sourcePath;      // a file read at packing time, or
    std::vector<uint8_t> memory; // bytes given at once
    std::vector<std::unique_ptr<BuildNode>> children;
};

class ArchiveBuilder {
public:
    explicit ArchiveBuilder(std::string archivePath);

    bool createDirectory(std::string_view innerDir);
    bool addFile(std::string_view innerPath, std::string sourcePath);
    bool addMemory(std::string_view innerPath, std::vector<uint8_t> bytes);
    void setEncryption(uint32_t headerKey, bool encryptChunks);
    bool pack(int method);

private:
    BuildNode *directory(std::string_view innerDir);
    BuildNode *fileNode(std::string_view innerPath);

    std::mutex m_mutex; // a build handle may be fed from more than one thread
    std::string m_path;
    BuildNode m_root;
    uint32_t m_headerKey = 0;
    bool m_encryptChunks = true;
};

} // namespace prospectra

#endif
