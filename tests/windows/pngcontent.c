/* pngcontent FILE.png: writes what a PNG holds, its compressed picture data inflated, so that two PNGs
 * whose deflate streams differ (libdeflate on Linux, zlib on Windows) compare equal exactly when they
 * hold the same picture rows, filters and chunks. The signature and every chunk but IDAT go out as they
 * are; the IDAT chunks' data, joined, goes out inflated. Exit status 1 for a file that is no whole PNG.
 * Built with the host's compiler for the Windows checks. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <zlib.h>

static unsigned long bigEndian(const unsigned char *p) {
    return (unsigned long)p[0] << 24 | (unsigned long)p[1] << 16 | (unsigned long)p[2] << 8 | p[3];
}

static int fail(const char *file, const char *why) {
    fprintf(stderr, "pngcontent: %s: %s\n", file, why);
    return 1;
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "Usage: pngcontent FILE.png\n");
        return 2;
    }
    FILE *in = fopen(argv[1], "rb");
    if (!in)
        return fail(argv[1], "cannot be read");
    unsigned char *data = NULL;
    size_t size = 0, room = 0;
    for (;;) {
        if (size == room) {
            room = room ? room * 2 : 1 << 16;
            data = realloc(data, room);
            if (!data)
                return fail(argv[1], "out of memory");
        }
        const size_t got = fread(data + size, 1, room - size, in);
        if (got == 0)
            break;
        size += got;
    }
    fclose(in);

    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || memcmp(data, signature, 8) != 0)
        return fail(argv[1], "no PNG signature");
    fwrite(data, 1, 8, stdout);
    z_stream stream;
    memset(&stream, 0, sizeof stream);
    if (inflateInit(&stream) != Z_OK)
        return fail(argv[1], "no inflate");
    int inflated = Z_OK;
    size_t at = 8;
    int ended = 0;
    while (!ended) {
        if (size - at < 12)
            return fail(argv[1], "cut short");
        const unsigned long length = bigEndian(data + at);
        if (length > size - at - 12)
            return fail(argv[1], "a chunk runs past the end");
        const unsigned char *type = data + at + 4, *body = data + at + 8;
        if (memcmp(type, "IDAT", 4) == 0) {
            stream.next_in = (unsigned char *)body;
            stream.avail_in = (unsigned)length;
            /* Until this chunk's data is used up and nothing more waits to come out. */
            while (inflated == Z_OK) {
                unsigned char rows[65536];
                stream.next_out = rows;
                stream.avail_out = sizeof rows;
                inflated = inflate(&stream, Z_NO_FLUSH);
                if (inflated == Z_BUF_ERROR) /* nothing more before the next chunk */
                    inflated = Z_OK;
                else if (inflated != Z_OK && inflated != Z_STREAM_END)
                    return fail(argv[1], "damaged picture data");
                fwrite(rows, 1, sizeof rows - stream.avail_out, stdout);
                if (stream.avail_in == 0 && stream.avail_out > 0)
                    break;
            }
        } else {
            fwrite(data + at, 1, length + 12, stdout);
        }
        ended = memcmp(type, "IEND", 4) == 0;
        at += length + 12;
    }
    inflateEnd(&stream);
    free(data);
    if (inflated != Z_STREAM_END)
        return fail(argv[1], "picture data cut short");
    return 0;
}
