#pragma once
// Whole-buffer zlib streams (RFC 1950), as the game's archives and PNG files hold them. One back end is
// chosen when the project is configured (PROSPECTRA_COMPRESSION): libdeflate where it exists, being the
// faster of the two, and zlib where it does not (Debian has no libdeflate for Windows). Both read every
// valid stream alike; what they write differs in its bytes, not in what it inflates to.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace prospectra {

// "libdeflate" or "zlib": the back end this build was configured with.
std::string_view compressionBackend();

// Inflates one whole stream at a time; keeps its working memory from one stream to the next.
class ZlibInflater {
public:
    ZlibInflater();
    ~ZlibInflater();
    ZlibInflater(const ZlibInflater &) = delete;
    ZlibInflater &operator=(const ZlibInflater &) = delete;

    // True when stream is one whole zlib stream, its checksum right, that inflates to exactly out.size()
    // bytes; false for a damaged stream, one that holds more or fewer bytes, or no memory. out's bytes are
    // unspecified after a failure.
    bool inflate(std::span<const uint8_t> stream, std::span<uint8_t> out);

    struct State;

private:
    std::unique_ptr<State> m_state;
};

// Deflates whole buffers at one level, 1 (fastest) to 9 (smallest), as zlib counts them.
class ZlibDeflater {
public:
    explicit ZlibDeflater(int level);
    ~ZlibDeflater();
    ZlibDeflater(const ZlibDeflater &) = delete;
    ZlibDeflater &operator=(const ZlibDeflater &) = delete;

    // False when the working memory could not be had: every deflate then fails.
    explicit operator bool() const { return m_state != nullptr; }

    // The largest stream that bytes of that count can give.
    size_t bound(size_t count) const;
    // Writes the stream of bytes into out and returns its length; 0 when it does not fit.
    size_t deflate(std::span<const uint8_t> bytes, std::span<uint8_t> out);
    // The stream of bytes in a buffer of its own; empty on failure.
    std::vector<uint8_t> deflate(std::span<const uint8_t> bytes);

    struct State;

private:
    std::unique_ptr<State> m_state;
};

// The CRC-32 of ISO 3309 (PNG's chunks, gzip), continued from crc (0 to start).
uint32_t crc32(uint32_t crc, std::span<const uint8_t> bytes);

} // namespace prospectra
