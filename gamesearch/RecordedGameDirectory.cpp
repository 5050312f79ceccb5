#include "gamesearch/RecordedGameDirectory.h"

#include "base/RegistryFile.h"
#include "base/FileAccess.h"

#include <string_view>

namespace prospectra {

namespace {

// A registry file is a few lines; anything larger is not one of ours.
constexpr uint64_t kMaxRegistrySize = 1 << 20;

} // namespace

std::string recordedGameDirectory()
{
    auto bytes = prospectra::readWholeFile(prospectra::registryFilePath(), kMaxRegistrySize);
    if (!bytes)
        return {};
    std::string dir = prospectra::registryValue(std::string_view(reinterpret_cast<const char *>(bytes->data()), bytes->size()),
                                          prospectra::registryKey(prospectra::kMachineHive, prospectra::kGameKeyPath),
                                          prospectra::kGameDirectoryValue);
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\'))
        dir.pop_back();
    return dir;
}

} // namespace prospectra
