// Catalogue loading of two generated installations against bare inflate of the same files' chunks: one of
// a real game's size (400 definition files, 0.8 MB of text, in 4 archives) and one ten times as large
// (5,000 files in 20 archives). Prints each figure as the best of several rounds and its ratio to bare
// inflate, which is what stays comparable between runs on a shared machine.
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ChunkReader.h"
#include "compression/Zlib.h"
#include "gamefiles/GameFiles.h"
#include "surveycore/Catalogue.h"
#include "hpiutil/Archive.h"
#include "tdf/TDFParser.h"

using namespace prospectra;

namespace fs = std::filesystem;

namespace {

constexpr int kSectionsPerFile = 6;

struct Size {
    const char *what;
    int archives;
    int filesPerArchive;
    int rounds; // short rounds need many for one to go by without another process taking the core
};

std::string section(std::mt19937 &random, int number) {
    auto pick = [&](int limit) { return std::to_string(random() % limit); };
    std::string name = "feature" + std::to_string(number);
    return "[" + name + "]\r\n\t{\r\n\tworld=greenworld;\r\n\tdescription=Large rock " + pick(1000) +
           ";\r\n\tcategory=rocks;\r\n\tobject=" + name + ";\r\n\tfootprintx=" + pick(4) +
           ";\r\n\tfootprintz=" + pick(4) + ";\r\n\theight=" + pick(60) + ";\r\n\tblocking=1;\r\n\thitdensity=" +
           pick(100) + ";\r\n\tmetal=" + pick(300) + "." + pick(10) + ";\r\n\tenergy=" + pick(500) +
           ";\r\n\tdamage=" + pick(5000) + ";\r\n\treclaimable=1;\r\n\tindestructible=0;\r\n\tflamable=" +
           pick(2) + ";\r\n\tfeaturedead=" + name + "_dead;\r\n\t}\r\n";
}

// Returns the bytes of definition text written; keeps each file's text in `texts`.
size_t generate(const std::string &gameDir, const Size &size, std::vector<std::string> &texts) {
    std::mt19937 random(31);
    size_t total = 0;
    int number = 0;
    for (int a = 0; a < size.archives; ++a) {
        std::string path = gameDir + "/archive" + std::to_string(a) + ".hpi";
        prospectra::ArchiveBuild pack = prospectra::ArchiveBuild::create(path);
        for (int f = 0; f < size.filesPerArchive; ++f) {
            std::string text = "// generated definitions\r\n";
            for (int s = 0; s < kSectionsPerFile; ++s)
                text += section(random, number++);
            std::string inner = "features\\world" + std::to_string(f % 5) + "\\file" + std::to_string(f) + ".tdf";
            pack.addFileFromMemory(inner.c_str(), text.data(), int32_t(text.size()));
            total += text.size();
            texts.push_back(std::move(text));
        }
        if (!pack.pack(HPI_METHOD_ZLIB))
            throw std::runtime_error("packing failed: " + path);
    }
    return total;
}

long pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The best time of the rounds, and the page faults of the last round: on a virtual machine each fault can
// cost as much as inflating a few kilobytes.
struct Timing {
    double seconds = 1e30;
    long faults = 0;
};

void measure(Timing &timing, const std::function<void()> &work) {
    long faults = pageFaults();
    auto start = std::chrono::steady_clock::now();
    work();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    timing.seconds = std::min(timing.seconds, took.count());
    timing.faults = pageFaults() - faults;
}

// Every definition file taken out of the archives as the loader walks them, without parsing: the share of
// loading that is the library's.
size_t readAllFiles(const std::string &gameDir, const Size &size) {
    size_t bytes = 0;
    for (int a = 0; a < size.archives; ++a) {
        std::string path = gameDir + "/archive" + std::to_string(a) + ".hpi";
        const prospectra::Archive archive = prospectra::Archive::open(path);
        std::function<void(const std::string &)> walk = [&](const std::string &dir) {
            char name[HPI_MAX_NAME] = {};
            int32_t type = 0, size = 0;
            for (int32_t next = archive.dir(0, dir.c_str(), name, &type, &size); next != 0;
                 next = archive.dir(next, dir.c_str(), name, &type, &size)) {
                std::string child = dir + "\\" + name;
                if (type != 0) {
                    walk(child);
                    continue;
                }
                const prospectra::ArchivedFile file = archive.openFile(child.c_str());
                bytes += size_t(size);
            }
        };
        walk("features");
    }
    return bytes;
}

void writeRegistry(const std::string &top, const std::string &gameDir) {
    fs::create_directories(top + "/config/prospectra");
    std::ofstream(top + "/config/prospectra/registry.ini")
        << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total Annihilation]\n"
        << "Dir=" << gameDir << "\n";
    setenv("XDG_CONFIG_HOME", (top + "/config").c_str(), 1);
}

// Builds the installation in a folder of its own, times loading, parsing, reading and bare inflate in
// turns, prints the figures; false when the inflated bytes are not the text written.
bool benchmark(const Size &size) {
    std::string top = (fs::temp_directory_path() / "prospectra-bench-XXXXXX").string();
    if (!mkdtemp(top.data()))
        return false;
    std::string gameDir = top + "/game";
    fs::create_directories(gameDir);
    writeRegistry(top, gameDir);
    std::vector<std::string> texts;
    size_t textBytes = generate(gameDir, size, texts);

    std::vector<Chunk> chunks;
    for (int a = 0; a < size.archives; ++a)
        for (Chunk &chunk : readChunks(gameDir + "/archive" + std::to_string(a) + ".hpi"))
            chunks.push_back(std::move(chunk));
    prospectra::ZlibInflater inflater;
    std::vector<uint8_t> out(65536);

    prospectra::Result<prospectra::GameFiles> files = prospectra::GameFiles::bind();
    if (!files) {
        std::fprintf(stderr, "%s\n", files.error().text().c_str());
        return false;
    }
    int32_t examined = 0;
    size_t extracted = 0, inflated = 0;
    auto reclaimableMetal = [] {
        FeatureFilter filter;
        filter.key = "reclaimable";
        filter.value = "1";
        filter.report = "metal";
        return filter;
    };
    // The measurements take turns round by round, so that a busy spell of a shared machine falls on all of
    // them alike.
    Timing loading, parsing, reading, bare;
    for (int round = 0; round < size.rounds; ++round) {
        measure(loading, [&] {
            FeatureFilter filter = reclaimableMetal();
            FeatureDatabase database;
            (void)loadFeatureCatalogue(*files, filter, database);
            examined = filter.examined;
        });
        measure(parsing, [&] {
            FeatureFilter filter = reclaimableMetal();
            FeatureDatabase database;
            for (const std::string &text : texts)
                (void)parseFeatureFile(std::string_view(text), database, filter);
        });
        measure(reading, [&] { extracted = readAllFiles(gameDir, size); });
        measure(bare, [&] {
            inflated = 0;
            for (const Chunk &chunk : chunks) {
                if (inflater.inflate(chunk.payload, {out.data(), chunk.inflatedSize}))
                    inflated += chunk.inflatedSize;
            }
        });
    }
    fs::remove_all(top);

    std::printf("%s: %zu bytes of definition text in %d files, %d archives; %d definitions examined\n",
                size.what, textBytes, size.archives * size.filesPerArchive, size.archives, examined);
    auto ms = [](const Timing &t) { return t.seconds * 1e3; };
    std::printf("  bare inflate:      %zu chunks, %zu bytes, %.2f ms\n", chunks.size(), inflated, ms(bare));
    std::printf("  archive reading:   %zu bytes, %.2f ms (%.2f of bare inflate), %ld page faults\n", extracted,
                ms(reading), reading.seconds / bare.seconds, reading.faults);
    std::printf("  parsing alone:     %.2f ms (%.2f of bare inflate), %ld page faults\n", ms(parsing),
                parsing.seconds / bare.seconds, parsing.faults);
    std::printf("  catalogue loading: %.2f ms (%.2f of bare inflate), %ld page faults\n", ms(loading),
                loading.seconds / bare.seconds, loading.faults);
    return inflated == textBytes;
}

} // namespace

int main() {
    bool ok = benchmark({"game-sized", 4, 100, 100});
    ok = benchmark({"ten times a game", 20, 250, 15}) && ok;
    return ok ? 0 : 1;
}
