// Reads the game's "Dir" value out of a Wine system registry made of the fuzzer's bytes, whole and fed in
// pieces whose size the first byte picks, so that lines cut between pieces are read too.
#include "gamesearch/WineRegistry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace prospectra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto whole = prospectra::wineRegistryString(
        text, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total Annihilation", "Dir");
    prospectra::wineRegistryString(text, "A\\b", "c"); // short names let mutations reach matches

    const size_t pieceSize = size ? size_t(data[0] % 16) + 1 : 1;
    prospectra::WineRegistryReader reader(
        {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total Annihilation", "A\\b"}, "Dir");
    for (size_t at = 0; at < size && reader.feed(text.substr(at, pieceSize)); at += pieceSize) {
    }
    reader.finish();
    // Pieces change nothing of the answer, unless a line is longer than the reader keeps.
    if (size < prospectra::WineRegistryReader::kMaxLineBytes && reader.value(0) != whole)
        __builtin_trap();
    return 0;
}
