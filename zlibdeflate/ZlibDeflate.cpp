/*
 * Carries out one-shot compression and decompression of zlib-format streams by passing
 * libdeflate's calls to zlib. A compressor handle holds just a level, while a decompressor handle
 * holds nothing, so no stream state survives from one call to the next. Both directions refuse
 * buffer sizes beyond a uInt before zlib sees them, since the casts to zlib's types could
 * otherwise cut them short.
 */
#include "libdeflate.h"

#include <zlib.h>

#include <climits>
#include <new>

// The level is already on zlib's scale, 0 to 9, so compress2 takes it unchanged; a request for 12
// is stored as 9.
struct libdeflate_compressor {
    int level;
};
struct libdeflate_decompressor {};

namespace {

// One call of zlib moves at most a uInt of bytes; the archive's chunks are far smaller.
bool fitsOneCall(size_t count) { return count <= UINT_MAX; }

} // namespace

extern "C" {

libdeflate_compressor *libdeflate_alloc_compressor(int compression_level) {
    if (compression_level < 0 || compression_level > 12)
        return nullptr;
    // zlib's levels end at 9; libdeflate's 10 to 12 are its slower, smaller ones.
    return new (std::nothrow) libdeflate_compressor{compression_level > 9 ? 9 : compression_level};
}

void libdeflate_free_compressor(libdeflate_compressor *compressor) { delete compressor; }

size_t libdeflate_zlib_compress_bound(libdeflate_compressor *, size_t in_nbytes) {
    return fitsOneCall(in_nbytes) ? size_t(compressBound(uLong(in_nbytes))) : 0;
}

size_t libdeflate_zlib_compress(libdeflate_compressor *compressor, const void *in, size_t in_nbytes, void *out,
                                size_t out_nbytes_avail) {
    if (!compressor || !fitsOneCall(in_nbytes) || !fitsOneCall(out_nbytes_avail))
        return 0;
    // Goes in as the room in out and comes back as the bytes written, so it must be set before the
    // call.
    uLongf written = uLongf(out_nbytes_avail);
    if (compress2(static_cast<Bytef *>(out), &written, static_cast<const Bytef *>(in), uLong(in_nbytes),
                  compressor->level) != Z_OK)
        return 0;
    return size_t(written);
}

libdeflate_decompressor *libdeflate_alloc_decompressor(void) { return new (std::nothrow) libdeflate_decompressor; }

void libdeflate_free_decompressor(libdeflate_decompressor *decompressor) { delete decompressor; }

libdeflate_result libdeflate_zlib_decompress(libdeflate_decompressor *, const void *in, size_t in_nbytes, void *out,
                                             size_t out_nbytes_avail, size_t *actual_out_nbytes_ret) {
    if (!fitsOneCall(in_nbytes) || !fitsOneCall(out_nbytes_avail))
        return LIBDEFLATE_BAD_DATA;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return LIBDEFLATE_BAD_DATA;
    stream.next_in = static_cast<Bytef *>(const_cast<void *>(in));
    stream.avail_in = uInt(in_nbytes);
    stream.next_out = static_cast<Bytef *>(out);
    stream.avail_out = uInt(out_nbytes_avail);
    // Z_FINISH asks for the whole stream in this one call, so any status but Z_STREAM_END counts
    // as failure below.
    const int status = inflate(&stream, Z_FINISH);
    // With room for 100 bytes and 30 left over, produced is 70; a caller that passed no size
    // pointer then gets LIBDEFLATE_SHORT_OUTPUT.
    const size_t produced = out_nbytes_avail - stream.avail_out;
    // Frees zlib's internal state before any return; the avail counters checked below live in the
    // local struct and stay readable.
    inflateEnd(&stream);
    if (status == Z_STREAM_END) {
        if (actual_out_nbytes_ret)
            *actual_out_nbytes_ret = produced;
        else if (produced != out_nbytes_avail)
            return LIBDEFLATE_SHORT_OUTPUT;
        return LIBDEFLATE_SUCCESS;
    }
    // Z_BUF_ERROR with the output full: the stream wants more room than was given.
    if (status == Z_BUF_ERROR && stream.avail_out == 0 && stream.avail_in > 0)
        return LIBDEFLATE_INSUFFICIENT_SPACE;
    return LIBDEFLATE_BAD_DATA;
}

} // extern "C"
