// A map's .ota comes from any archive: reading its start positions must never crash, and whatever it
// returns must be usable as it is, on the map, numbered 1 to 10, each number once and in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <streambuf>

#include "frontend/startpositions/OtaStartPositions.h"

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

// A map too small for any position, a small one that many positions miss, and one larger than any map.
const QSize maps[] = {{0, 0}, {64, 48}, {4096, 4096}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool ready = setUp();
    (void)ready;
    const QByteArray ota(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QSize &map : maps) {
        const QList<StartPosition> positions = ParseStartPositions(ota, map);
        int previous = 0;
        for (const StartPosition &position : positions) {
            if (position.number <= previous || position.number > 10)
                std::abort();
            if (position.cell.x() < 0 || position.cell.y() < 0 || position.cell.x() >= map.width() ||
                position.cell.y() >= map.height())
                std::abort();
            previous = position.number;
        }
    }
    return 0;
}
