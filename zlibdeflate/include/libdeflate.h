#pragma once
// The part of libdeflate's interface that the archive library calls, answered by zlib. Only built where
// libdeflate itself is missing.
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum libdeflate_result {
    LIBDEFLATE_SUCCESS = 0,
    LIBDEFLATE_BAD_DATA = 1,
    LIBDEFLATE_SHORT_OUTPUT = 2,
    LIBDEFLATE_INSUFFICIENT_SPACE = 3,
};

struct libdeflate_compressor;
struct libdeflate_decompressor;

struct libdeflate_compressor *libdeflate_alloc_compressor(int compression_level);
void libdeflate_free_compressor(struct libdeflate_compressor *compressor);
size_t libdeflate_zlib_compress_bound(struct libdeflate_compressor *compressor, size_t in_nbytes);
// The size of the stream written, 0 when it does not fit.
size_t libdeflate_zlib_compress(struct libdeflate_compressor *compressor, const void *in, size_t in_nbytes,
                                void *out, size_t out_nbytes_avail);

struct libdeflate_decompressor *libdeflate_alloc_decompressor(void);
void libdeflate_free_decompressor(struct libdeflate_decompressor *decompressor);
// Without actual_out_nbytes_ret the stream must fill out exactly.
enum libdeflate_result libdeflate_zlib_decompress(struct libdeflate_decompressor *decompressor, const void *in,
                                                  size_t in_nbytes, void *out, size_t out_nbytes_avail,
                                                  size_t *actual_out_nbytes_ret);

#ifdef __cplusplus
}
#endif
