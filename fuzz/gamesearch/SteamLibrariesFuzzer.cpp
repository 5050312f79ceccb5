// Lists the library folders of a Steam libraryfolders.vdf made of the fuzzer's bytes.
#include "gamesearch/SteamLibraries.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace prospectra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    prospectra::steamLibraryFolders(std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
