// The zlib back end.
#include "compression/Zlib.h"

#include <algorithm>
#include <climits>
#include <zlib.h>

namespace prospectra {

namespace {

// zlib counts in unsigned int; larger buffers are refused rather than cut.
bool fitsZlib(size_t count) { return count <= UINT_MAX; }

} // namespace

struct ZlibInflater::State {
    z_stream stream{};
    ~State() { inflateEnd(&stream); }
};

struct ZlibDeflater::State {
    z_stream stream{};
    ~State() { deflateEnd(&stream); }
};

std::string_view compressionBackend() { return "zlib"; }

ZlibInflater::ZlibInflater() = default;
ZlibInflater::~ZlibInflater() = default;

bool ZlibInflater::inflate(std::span<const uint8_t> stream, std::span<uint8_t> out) {
    if (!fitsZlib(stream.size()) || !fitsZlib(out.size()))
        return false;
    if (!m_state) {
        auto state = std::make_unique<State>();
        if (inflateInit(&state->stream) != Z_OK)
            return false;
        m_state = std::move(state);
    } else if (inflateReset(&m_state->stream) != Z_OK) {
        return false;
    }
    z_stream &z = m_state->stream;
    z.next_in = const_cast<Bytef *>(stream.data());
    z.avail_in = uInt(stream.size());
    // zlib refuses a null output even when nothing is to be written.
    uint8_t none = 0;
    z.next_out = out.empty() ? &none : out.data();
    z.avail_out = uInt(out.size());
    // One call: the stream must end, checksum and all, with out filled exactly; more bytes than out holds
    // leave the stream unfinished.
    return ::inflate(&z, Z_FINISH) == Z_STREAM_END && z.avail_out == 0;
}

ZlibDeflater::ZlibDeflater(int level) {
    auto state = std::make_unique<State>();
    if (deflateInit(&state->stream, level) == Z_OK)
        m_state = std::move(state);
}

ZlibDeflater::~ZlibDeflater() = default;

size_t ZlibDeflater::bound(size_t count) const {
    // compressBound's own margin, in size_t: the stream's 6 bytes of header and checksum included.
    return count + (count >> 12) + (count >> 14) + (count >> 25) + 13;
}

size_t ZlibDeflater::deflate(std::span<const uint8_t> bytes, std::span<uint8_t> out) {
    if (!m_state || !fitsZlib(bytes.size()) || deflateReset(&m_state->stream) != Z_OK)
        return 0;
    z_stream &z = m_state->stream;
    z.next_in = const_cast<Bytef *>(bytes.data());
    z.avail_in = uInt(bytes.size());
    z.next_out = out.data();
    z.avail_out = uInt(std::min<size_t>(out.size(), UINT_MAX));
    return ::deflate(&z, Z_FINISH) == Z_STREAM_END ? size_t(z.total_out) : 0;
}

uint32_t crc32(uint32_t crc, std::span<const uint8_t> bytes) {
    // In pieces that zlib's unsigned int can count.
    while (!bytes.empty()) {
        const size_t piece = std::min<size_t>(bytes.size(), UINT_MAX);
        crc = uint32_t(::crc32(crc, bytes.data(), uInt(piece)));
        bytes = bytes.subspan(piece);
    }
    return crc;
}

} // namespace prospectra
