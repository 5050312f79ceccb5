#pragma once
// The compressed chunk payloads of every file of an archive, taken out of the archive's bytes without the
// library, so that bare inflate can be timed on exactly the data the library inflates. Handles what the
// generator writes: no outer encryption, zlib chunks, with or without inner encryption.
#include <cstdint>
#include <string>
#include <vector>

struct Chunk {
    std::vector<uint8_t> payload; // decrypted, ready for inflate
    uint32_t inflatedSize = 0;
};

// Empty when the archive is not of the expected kind.
std::vector<Chunk> readZlibChunks(const std::string &archivePath);
