// The game's own LZ77 variant: a 4096-byte window that starts zeroed with its write position at 1,
// 8 flags per tag byte (least significant first), literals and 2..17-byte matches.
#ifndef HPIUTIL_LZ77_H
#define HPIUTIL_LZ77_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace prospectra {

// Decodes a payload into exactly out.size() bytes. False when the payload ends early, runs past its
// input, or would produce more than out.size() bytes before its end mark.
bool lz77Decode(std::span<const uint8_t> in, std::span<uint8_t> out);

// Encodes a block (the reader's window restarts for every chunk, so must the writer's).
std::vector<uint8_t> lz77Encode(std::span<const uint8_t> in);

} // namespace prospectra

#endif
