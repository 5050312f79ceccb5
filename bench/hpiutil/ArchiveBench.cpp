// Extraction throughput of the archive library against the bare decompressors, on the same data in the
// same process. Usage: bench_hpiutil [megabytes] (default 110). Prints throughputs (MB/s of decompressed
// data, best of five rounds) and their ratios; goals: zlib extraction at 0.9 of bare inflate or better,
// LZ77 decoding at least as fast as inflate of the same data.
#include "compression/Zlib.h"
#include "hpiutil/Lz77.h"
#include "hpiutil/hpiutil.h"

#include "ChunkReader.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Mixed content as the game ships it: definition text, map-like tiles, near-random picture data,
// long runs of zeros.
std::vector<uint8_t> makeContent(size_t size, int kind, std::mt19937 &random)
{
    std::vector<uint8_t> bytes(size);
    switch (kind) {
    case 0: { // text
        std::string text;
        for (int i = 0; text.size() < size; ++i)
            text += "[Feature" + std::to_string(random() % 5000) + "]\r\n{\r\n\tmetal=" + std::to_string(random() % 300) +
                    ";\r\n\tcategory=rocks;\r\n}\r\n";
        std::copy(text.begin(), text.begin() + long(size), bytes.begin());
        break;
    }
    case 1: { // tiles: 32-byte rows repeated with small changes
        for (size_t i = 0; i < size; ++i)
            bytes[i] = uint8_t((i % 32) * 7 + ((i / 1024) % 13) + (random() % 16 == 0 ? random() % 8 : 0));
        break;
    }
    case 2: // near-random
        for (auto &b : bytes)
            b = uint8_t(random());
        break;
    default: // mostly zeros
        for (size_t i = 0; i < size; i += 4096)
            bytes[i] = uint8_t(random());
    }
    return bytes;
}

size_t buildArchive(const std::string &path, int method, size_t megabytes)
{
    std::mt19937 random(42); // the same content for every method
    uint32_t pack = HPICreate(path.c_str(), nullptr);
    size_t total = 0;
    for (int i = 0; total < megabytes << 20; ++i) {
        size_t size = 1024 + random() % (4u << 20);
        auto bytes = makeContent(size, i % 4, random);
        std::string inner = "dir" + std::to_string(i % 7) + "\\file" + std::to_string(i) + ".bin";
        HPIAddFileFromMemory(pack, inner.c_str(), reinterpret_cast<const char *>(bytes.data()), int32_t(size));
        total += size;
    }
    if (!HPIPackArchive(pack, method)) {
        std::fprintf(stderr, "bench_hpiutil: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    return total;
}

double seconds(const std::function<void()> &run)
{
    auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<std::string> listFiles(uint32_t hpi)
{
    std::vector<std::string> files;
    char name[HPI_MAX_NAME];
    int32_t type, size;
    for (int32_t next = 0; (next = HPIGetFiles(hpi, next, name, &type, &size)) != 0;)
        files.push_back(name);
    return files;
}

void extractAll(uint32_t hpi, const std::vector<std::string> &files)
{
    char first;
    for (const std::string &file : files) {
        char *data = HPIOpenFile(hpi, file.c_str());
        if (!data) {
            std::fprintf(stderr, "bench_hpiutil: cannot extract %s\n", file.c_str());
            std::exit(1);
        }
        HPIGet(&first, data, 0, 1);
        HPICloseFile(data);
    }
}

// Each file's chunks one after another into one output buffer, as a bare decoder of whole files would.
void bareDecode(prospectra::ZlibInflater &inflater, const std::vector<Chunk> &chunks, std::vector<uint8_t> &out)
{
    bool ok = true;
    for (const Chunk &chunk : chunks) {
        std::span<uint8_t> target(out.data() + chunk.fileOffset, chunk.inflatedSize);
        if (chunk.method == 2)
            ok &= inflater.inflate(chunk.payload, target);
        else
            ok &= prospectra::lz77Decode(chunk.payload, target);
    }
    if (!ok) {
        std::fprintf(stderr, "bench_hpiutil: a chunk did not decode\n");
        std::exit(1);
    }
}

struct Throughputs {
    double extraction;
    double bare;
};

// Rounds of library extraction and bare decoding alternate, so that a change in the machine's load
// touches both; the best round of each counts.
Throughputs measure(const std::string &path, size_t total)
{
    uint32_t hpi = HPIOpen(path.c_str());
    std::vector<std::string> files = listFiles(hpi);
    std::vector<Chunk> chunks = readChunks(path);
    prospectra::ZlibInflater inflater;
    std::vector<uint8_t> out(8u << 20);
    double extraction = 1e30, bare = 1e30;
    for (int round = 0; round < 5; ++round) {
        extraction = std::min(extraction, seconds([&] { extractAll(hpi, files); }));
        bare = std::min(bare, seconds([&] { bareDecode(inflater, chunks, out); }));
    }
    HPIClose(hpi);
    return {double(total) / extraction, double(total) / bare};
}

} // namespace

int main(int argc, char **argv)
{
    size_t megabytes = argc > 1 ? size_t(std::atoi(argv[1])) : 110;
    std::string folder = (std::filesystem::temp_directory_path() / "hpiutil-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        return 1;
    std::string zlibPath = folder + "/zlib.hpi", lz77Path = folder + "/lz77.hpi";
    std::printf("Generating %zu MB of mixed content twice (zlib, LZ77)...\n", megabytes);
    std::fflush(stdout);
    size_t total = buildArchive(zlibPath, HPI_METHOD_ZLIB, megabytes);
    buildArchive(lz77Path, HPI_METHOD_LZ77, megabytes);
    const double mb = 1 << 20;
    std::printf("Content: %.1f MB; zlib archive %.1f MB, LZ77 archive %.1f MB\n", double(total) / mb,
                double(std::filesystem::file_size(zlibPath)) / mb, double(std::filesystem::file_size(lz77Path)) / mb);

    Throughputs zlib = measure(zlibPath, total);
    Throughputs lz77 = measure(lz77Path, total);
    double zlibExtract = zlib.extraction, inflate = zlib.bare;
    double lz77Extract = lz77.extraction, lz77Decode = lz77.bare;
    std::printf("zlib extraction (library)     %8.1f MB/s\n", zlibExtract / mb);
    std::printf("bare inflate (%-10s)     %8.1f MB/s\n", std::string(prospectra::compressionBackend()).c_str(), inflate / mb);
    std::printf("LZ77 extraction (library)     %8.1f MB/s\n", lz77Extract / mb);
    std::printf("bare LZ77 decoding            %8.1f MB/s\n", lz77Decode / mb);
    std::printf("ratio zlib extraction / bare inflate:  %.2f (goal >= 0.90)\n", zlibExtract / inflate);
    std::printf("ratio LZ77 decoding / bare inflate:    %.2f (goal >= 1.00)\n", lz77Decode / inflate);
    std::printf("ratio LZ77 extraction / zlib extraction: %.2f\n", lz77Extract / zlibExtract);
    std::filesystem::remove_all(folder);
    return 0;
}
