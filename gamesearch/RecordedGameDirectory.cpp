#include "gamesearch/RecordedGameDirectory.h"

#include "base/RegistryFile.h"
#include "base/FileAccess.h"

#include <string_view>

namespace gamesearch {

namespace {

// A registry file is a few lines; anything larger is not one of ours.
constexpr uint64_t kMaxRegistrySize = 1 << 20;

} // namespace

std::string recordedGameDirectory()
{
    auto bytes = base::readWholeFile(base::registryFilePath(), kMaxRegistrySize);
    if (!bytes)
        return {};
    std::string dir = base::registryValue(std::string_view(reinterpret_cast<const char *>(bytes->data()), bytes->size()),
                                          base::registryKey(base::kMachineHive, base::kGameKeyPath),
                                          base::kGameDirectoryValue);
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\'))
        dir.pop_back();
    return dir;
}

} // namespace gamesearch
