// PackBits, also called ByteRun1: the run-length coding of PSD rows and of LBM bodies.
#ifndef VP_PICTURES_RUNLENGTH_H
#define VP_PICTURES_RUNLENGTH_H

#include "base/ByteReader.h"

#include <cstdint>
#include <span>

// Fills out from the packed stream: a control byte n of 0..127 copies n + 1 bytes, -127..-1 repeats the
// next byte 1 - n times, -128 does nothing. A run longer than the space left is cut. Returns the bytes
// written, fewer than out.size() when the stream ends first.
std::size_t UnpackBits(prospectra::ByteReader &in, std::span<uint8_t> out);

#endif
