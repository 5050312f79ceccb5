#pragma once
// The system's part of the file reads: FileAccess.cpp keeps the bounds of a positioned read and its loop.
#include <cstddef>
#include <cstdint>

namespace prospectra::fileaccess {

// Reads at most count bytes at offset of an open file; how many it read, 0 at the end or on failure.
size_t readSome(std::intptr_t file, uint64_t offset, char *buffer, size_t count);

} // namespace prospectra::fileaccess
