// A map's .ota comes from any archive: reading its facts and start positions must never crash, and
// whatever it returns must be usable as it is: start positions on the map, numbered 1 to 10, each number
// once and in order; a fact either missing or some text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <string_view>

#include "maps/MapFactTable.h"
#include "maps/OtaFile.h"
#include "terrain/MoveClass.h"
#include "terrain/PlayerCounts.h"

using namespace prospectra;

namespace {

class Discard : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

bool setUp() {
    static Discard discard;
    std::cout.rdbuf(&discard); // the scanner's warnings on every mutated file would drown the fuzzer's output
    return true;
}

struct MapSize {
    int32_t width, height;
};

// A map too small for any position, a small one that many positions miss, and one larger than any map.
const MapSize maps[] = {{0, 0}, {64, 48}, {4096, 4096}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool ready = setUp();
    (void)ready;
    const std::string_view ota(reinterpret_cast<const char *>(data), size);
    for (const MapSize &map : maps) {
        int previous = 0;
        for (const MapStart &start : readStartPositions(ota, map.width, map.height)) {
            if (start.number <= previous || start.number > 10)
                std::abort();
            if (start.x < 0 || start.y < 0 || start.x >= map.width || start.y >= map.height)
                std::abort();
            previous = start.number;
        }
    }
    const MapFacts facts = readMapFacts(ota);
    for (const MapFactField &field : mapFactFields())
        if (facts.*field.member && (facts.*field.member)->empty())
            std::abort();
    // The player counts of the map's fact, and of the whole text as one: ascending, each once, and the usable
    // ones within 2 and the starts.
    const std::string fact = facts.players.value_or("");
    for (const std::string_view players : {std::string_view(fact), ota}) {
        const std::vector<int> listed = listedPlayerCounts(players);
        for (size_t i = 1; i < listed.size(); ++i)
            if (listed[i] <= listed[i - 1])
                std::abort();
        for (int n : usablePlayerCounts(players, 10))
            if (n < 2 || n > 10)
                std::abort();
    }
    // The same text as the game's movement classes, read by the same section reader.
    if (const auto classes = readMoveClasses(ota))
        for (const MoveClass &moveClass : *classes)
            if (moveClass.name.empty() || moveClass.footprintX < 1 || moveClass.footprintZ < 1)
                std::abort();
    return 0;
}
