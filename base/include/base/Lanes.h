#pragma once
// Runs of numbers handled several at a time through the vector types of GCC and Clang: SSE2 on every
// x86-64, split or scalarised by the compiler elsewhere. Each lane does exactly the operations of the
// one-value code, in the same order, so results are the same bits; only the bookkeeping is shared.
#include <cstdint>
#include <cstring>

namespace prospectra {

using Floats = float __attribute__((vector_size(16)));      // 4 floats
using Ints = int32_t __attribute__((vector_size(16)));      // 4 integers; also what comparing Floats gives
using Unsigned = uint32_t __attribute__((vector_size(16))); // 4 unsigned integers, to shift bytes into place
using Bytes = uint8_t __attribute__((vector_size(16)));     // 16 bytes
using Bytes4 = uint8_t __attribute__((vector_size(4)));     // 4 bytes, widened to Floats
using Words = uint64_t __attribute__((vector_size(16)));    // 2 words

// Unaligned, as the runs start anywhere in a row or a buffer.
template <typename Vector, typename T> Vector load(const T *at) {
    Vector v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

template <typename Vector, typename T> void store(T *at, const Vector &v) { std::memcpy(at, &v, sizeof v); }

template <typename Vector, typename T> Vector splat(T value) { return Vector{} + value; }

// True when every lane of a comparison's result is set.
inline bool all(const Ints &mask) {
    uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    return (halves[0] & halves[1]) == ~uint64_t(0);
}

} // namespace prospectra
