// Reads the game's "Dir" value out of a Wine system registry made of the fuzzer's bytes.
#include "hpiutil/WineRegistry.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string_view text(reinterpret_cast<const char *>(data), size);
    hpiutil::wineRegistryString(text, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total Annihilation",
                                "Dir");
    hpiutil::wineRegistryString(text, "A\\b", "c"); // short names let mutations reach matches
    return 0;
}
