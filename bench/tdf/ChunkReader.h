#pragma once
// The compressed chunk payloads of every file of an archive, taken out of the archive's bytes without the
// library, so that the bare decompressors can be timed on exactly the data the library decompresses.
// Handles what the benchmarks write: no outer encryption, LZ77 or zlib chunks, with or without inner
// encryption.
#include <cstdint>
#include <string>
#include <vector>

struct Chunk {
    std::vector<uint8_t> payload; // decrypted, ready for the decompressor
    uint32_t inflatedSize = 0;
    uint8_t method = 0;       // 1 LZ77, 2 zlib
    uint32_t fileOffset = 0;  // where the chunk's bytes start in its file
};

// The chunks of every file in directory order; empty when the archive is not of the expected kind.
std::vector<Chunk> readChunks(const std::string &archivePath);
