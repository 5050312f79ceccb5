/*
 * Deflates into a bound-sized buffer, then trims it to the returned length, 0 on failure.
 */
#include "compression/Zlib.h"

namespace prospectra {

std::vector<uint8_t> ZlibDeflater::deflate(std::span<const uint8_t> bytes) {
    if (!*this)
        return {};
    std::vector<uint8_t> stream(bound(bytes.size()));
    stream.resize(deflate(bytes, stream));
    return stream;
}

} // namespace prospectra
