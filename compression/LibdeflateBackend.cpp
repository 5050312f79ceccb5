// The libdeflate back end.
#include "compression/Zlib.h"

#include <libdeflate.h>

namespace prospectra {

struct ZlibInflater::State {
    libdeflate_decompressor *decompressor;
    ~State() { libdeflate_free_decompressor(decompressor); }
};

struct ZlibDeflater::State {
    libdeflate_compressor *compressor;
    ~State() { libdeflate_free_compressor(compressor); }
};

std::string_view compressionBackend() { return "libdeflate"; }

// The decompressor is made when the first stream needs it: most archive files are stored or LZ77.
ZlibInflater::ZlibInflater() = default;
ZlibInflater::~ZlibInflater() = default;

bool ZlibInflater::inflate(std::span<const uint8_t> stream, std::span<uint8_t> out) {
    if (!m_state) {
        libdeflate_decompressor *decompressor = libdeflate_alloc_decompressor();
        if (!decompressor)
            return false;
        m_state.reset(new State{decompressor});
    }
    // Without a place for the actual size, libdeflate answers success only when out is filled exactly.
    return libdeflate_zlib_decompress(m_state->decompressor, stream.data(), stream.size(), out.data(), out.size(),
                                      nullptr) == LIBDEFLATE_SUCCESS;
}

ZlibDeflater::ZlibDeflater(int level) {
    if (libdeflate_compressor *compressor = libdeflate_alloc_compressor(level))
        m_state.reset(new State{compressor});
}

ZlibDeflater::~ZlibDeflater() = default;

size_t ZlibDeflater::bound(size_t count) const {
    return libdeflate_zlib_compress_bound(m_state ? m_state->compressor : nullptr, count);
}

size_t ZlibDeflater::deflate(std::span<const uint8_t> bytes, std::span<uint8_t> out) {
    if (!m_state)
        return 0;
    return libdeflate_zlib_compress(m_state->compressor, bytes.data(), bytes.size(), out.data(), out.size());
}

uint32_t crc32(uint32_t crc, std::span<const uint8_t> bytes) {
    return libdeflate_crc32(crc, bytes.data(), bytes.size());
}

} // namespace prospectra
