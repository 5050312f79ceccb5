// Lists the library folders of a Steam libraryfolders.vdf made of the fuzzer's bytes.
#include "gamesearch/SteamLibraries.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    gamesearch::steamLibraryFolders(std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
