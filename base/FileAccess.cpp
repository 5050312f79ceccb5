#include "base/FileAccess.h"

namespace prospectra {

std::optional<std::vector<uint8_t>> readWholeFile(const std::string &path, uint64_t limit)
{
    ReadOnlyFile file;
    if (!file.open(path) || file.size() > limit)
        return std::nullopt;
    std::vector<uint8_t> bytes(file.size());
    if (!bytes.empty() && !file.readAt(0, bytes.data(), bytes.size()))
        return std::nullopt;
    return bytes;
}

} // namespace prospectra
