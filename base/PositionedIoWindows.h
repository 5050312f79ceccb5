#pragma once
// Positioned reads and writes on Windows, for the file reads and the replacing files alike: the handle
// kept as a number, the offset in an OVERLAPPED, and pieces that a DWORD counts.
#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace prospectra {

inline HANDLE handleOf(std::intptr_t file) { return reinterpret_cast<HANDLE>(file); }

inline OVERLAPPED overlappedAt(uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = DWORD(offset);
    at.OffsetHigh = DWORD(offset >> 32);
    return at;
}

// ReadFile and WriteFile take a DWORD count; 1 GiB at a time stays well inside it.
inline DWORD pieceOf(size_t count) { return count > 0x40000000 ? 0x40000000 : DWORD(count); }

} // namespace prospectra
