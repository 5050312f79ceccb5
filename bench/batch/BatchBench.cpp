// A map collection surveyed two ways. The collection: the demo generator's full installation (its feature
// definitions and a dozen maps of every size) and the small maps of many more seeds, repacked into archives
// of their own under names that keep them apart. Printed in one run:
//   (a) the front-end's way, four console runs per map one map after another, as its batch files run them,
//       against prospectra-batch --jobs 2 writing everything it writes;
//   (b) prospectra-batch --jobs 1 against --jobs 2;
//   (c) the batch's peak memory on the whole collection against one of 30 maps.
// Both ways are given the game directory with --game, so that neither looks for a recorded one.
//
// Usage: bench_batch [--maps N] [--full-seeds F] [--repeat R] [--keep]
//   N maps in all (default 300, at least 30); F seeds whose full installations join the collection
//   (default 2, at least 1: the first gives the definitions); each batch figure the best of R runs
//   (default 3); --keep leaves the folders in the temporary directory.
#include "hpiutil/Archive.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <tuple>
#include <string>
#include <vector>

using namespace prospectra;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kBin = PROSPECTRA_BIN_DIR;

// The front-end's four surveys: the arguments after the picture's name, as its batch files write them.
const std::vector<std::vector<std::string>> kSurveys{
    {"-k", "reclaimable", "-v", "1", "-r", "metal", "-c", "red", "-n"},
    {"-k", "indestructible", "-v", "1", "-r", "metal", "-c", "yellow", "-n"},
    {"-k", "category", "-v", "steamvents", "-c", "blue", "-n"},
    {"-k", "reclaimable", "-v", "1", "-r", "energy", "-c", "green", "-n"},
};

struct Run {
    int status = -1;
    double seconds = 0;
    long peakKiB = 0; // the child's largest resident set
    double cpu = 0;   // user and system seconds: on a machine others load, steadier than the wall clock
};

// Runs a program in folder, its output thrown away (its errors kept in errors, for a failure's account).
Run run(const std::vector<std::string> &argv, const fs::path &folder, const fs::path &errors) {
    std::vector<char *> args;
    for (const std::string &arg : argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        const int null = open("/dev/null", O_WRONLY);
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(null, 1);
        dup2(err, 2);
        execv(args[0], args.data());
        _exit(127);
    }
    Run result;
    int status = 0;
    rusage usage{};
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.peakKiB = usage.ru_maxrss;
        result.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return result;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool isArchive(const fs::path &path) {
    const std::string ending = lower(path.extension().string());
    return ending == ".hpi" || ending == ".ufo" || ending == ".ccx" || ending == ".gpf" || ending == ".gp3";
}

// The map names of a game directory, each once: its archives' "maps" folders and its loose maps.
std::vector<std::string> mapsOf(const fs::path &game) {
    std::set<std::string> seen;
    std::vector<std::string> maps;
    const auto add = [&](const std::string &entry) {
        if (entry.size() > 4 && lower(entry.substr(entry.size() - 4)) == ".tnt") {
            const std::string name = entry.substr(0, entry.size() - 4);
            if (seen.insert(lower(name)).second)
                maps.push_back(name);
        }
    };
    for (const auto &entry : fs::directory_iterator(game)) {
        if (!entry.is_regular_file() || !isArchive(entry.path()))
            continue;
        const prospectra::Archive hpi = prospectra::Archive::open(entry.path());
        if (!hpi)
            continue;
        char name[HPI_MAX_NAME] = {};
        int32_t type = 0, size = 0;
        for (int32_t next = hpi.dir(0, "maps", name, &type, &size); next != 0;
             next = hpi.dir(next, "maps", name, &type, &size))
            add(name);
    }
    if (fs::is_directory(game / "maps"))
        for (const auto &entry : fs::directory_iterator(game / "maps"))
            add(entry.path().filename().string());
    std::sort(maps.begin(), maps.end(), [](const std::string &a, const std::string &b) { return lower(a) < lower(b); });
    return maps;
}

// One map of a generated installation: its .tnt and .ota bytes.
struct MapFiles {
    std::string name;
    std::string tnt, ota;
};

std::string fileOf(const prospectra::Archive &hpi, const std::string &inner, int32_t size) {
    const prospectra::ArchivedFile data = hpi.openFile(inner.c_str());
    if (!data)
        return {};
    return std::string(data.data(), std::size_t(size));
}

// Every archived map of an installation.
std::vector<MapFiles> archivedMaps(const fs::path &game) {
    std::vector<MapFiles> maps;
    std::vector<fs::path> archives;
    for (const auto &entry : fs::directory_iterator(game))
        if (entry.is_regular_file() && isArchive(entry.path()))
            archives.push_back(entry.path());
    std::sort(archives.begin(), archives.end());
    for (const fs::path &archive : archives) {
        const prospectra::Archive hpi = prospectra::Archive::open(archive);
        if (!hpi)
            continue;
        char name[HPI_MAX_NAME] = {};
        int32_t type = 0, size = 0;
        std::vector<std::pair<std::string, int32_t>> entries;
        for (int32_t next = hpi.dir(0, "maps", name, &type, &size); next != 0;
             next = hpi.dir(next, "maps", name, &type, &size))
            entries.emplace_back(name, size);
        for (const auto &[entry, bytes] : entries) {
            if (entry.size() <= 4 || lower(entry.substr(entry.size() - 4)) != ".tnt")
                continue;
            MapFiles map{entry.substr(0, entry.size() - 4), fileOf(hpi, "maps\\" + entry, bytes), {}};
            for (const auto &[other, otherBytes] : entries)
                if (lower(other) == lower(map.name + ".ota"))
                    map.ota = fileOf(hpi, "maps\\" + other, otherBytes);
            maps.push_back(std::move(map));
        }
    }
    return maps;
}

bool generate(const fs::path &folder, int seed, bool small) {
    std::vector<std::string> argv{kBin + "/tagen", "--out", folder.string(), "--seed", std::to_string(seed)};
    if (small)
        argv.push_back("--small");
    return run(argv, fs::current_path(), folder.string() + ".log").status == 0;
}

// Packs maps into a new archive of game, each renamed with prefix in front.
bool pack(const fs::path &archive, const std::string &prefix, const std::vector<MapFiles> &maps) {
    prospectra::ArchiveBuild packer = prospectra::ArchiveBuild::create(archive);
    if (!packer)
        return false;
    for (const MapFiles &map : maps) {
        const std::string inner = "maps\\" + prefix + map.name;
        packer.addFileFromMemory((inner + ".tnt").c_str(), map.tnt.data(), int32_t(map.tnt.size()));
        if (!map.ota.empty())
            packer.addFileFromMemory((inner + ".ota").c_str(), map.ota.data(), int32_t(map.ota.size()));
    }
    return packer.pack(HPI_METHOD_ZLIB);
}

struct Collection {
    fs::path game;
    std::vector<std::string> maps;
    int archives = 0;
};

// The first full installation with the maps of the other seeds added, archive by archive, until it holds
// mapCount maps. extraSeeds holds each further seed's archived maps.
Collection collection(const fs::path &folder, const fs::path &base, const std::vector<std::vector<MapFiles>> &extraSeeds,
                      std::size_t mapCount) {
    Collection made{folder, {}, 0};
    fs::copy(base, folder, fs::copy_options::recursive);
    std::size_t count = mapsOf(folder).size();
    for (std::size_t seed = 0; seed < extraSeeds.size() && count < mapCount; ++seed) {
        std::vector<MapFiles> maps = extraSeeds[seed];
        maps.resize(std::min(maps.size(), mapCount - count));
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "S%03zu ", seed + 2);
        if (!pack(folder / ("collection" + std::to_string(seed + 2) + ".ufo"), prefix, maps))
            std::cerr << "bench_batch: could not pack the maps of seed " << seed + 2 << "\n";
        count += maps.size();
    }
    made.maps = mapsOf(folder);
    for (const auto &entry : fs::directory_iterator(folder))
        made.archives += entry.is_regular_file() && isArchive(entry.path());
    return made;
}

// The front-end's all-maps survey: four console runs per map in one work folder, one map after another.
Run frontEndWay(const Collection &maps, const fs::path &work, const fs::path &errors) {
    fs::create_directories(work);
    Run total{0, 0, 0, 0};
    for (const std::string &map : maps.maps)
        for (const auto &survey : kSurveys) {
            std::vector<std::string> argv{kBin + "/prospectra", "--game", maps.game.string(), "-m", map + ".tnt",
                                          "-o", map + ".tga"};
            argv.insert(argv.end(), survey.begin(), survey.end());
            argv.insert(argv.end(), {"--totals", map + ".json"});
            const Run one = run(argv, work, errors);
            total.seconds += one.seconds;
            total.cpu += one.cpu;
            total.peakKiB = std::max(total.peakKiB, one.peakKiB);
            if (one.status != 0)
                total.status = one.status;
        }
    return total;
}

// A fresh run into an empty folder: a folder the batch has filled once would make the next run a re-run.
Run batch(const Collection &maps, int jobs, const fs::path &out, const fs::path &errors) {
    fs::remove_all(out);
    return run({kBin + "/prospectra-batch", "--quiet", "--jobs", std::to_string(jobs), "--game", maps.game.string(),
                out.string()},
               out.parent_path(), errors);
}

// The faster of two runs by wall time, with that run's processor time and peak; a failed run wins, so that it
// is reported.
Run faster(const Run &a, const Run &b) {
    if (a.status != 0 || b.status != 0)
        return a.status != 0 ? a : b;
    return a.seconds <= b.seconds ? a : b;
}

std::size_t picturesIn(const fs::path &folder) {
    std::size_t count = 0;
    if (fs::is_directory(folder))
        for (const auto &entry : fs::directory_iterator(folder))
            count += entry.path().extension() == ".tga";
    return count;
}

long residentKiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

std::string load() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void verdict(const char *what, double figure, const char *relation, double goal, bool met) {
    std::printf("%-58s %8.2f   goal %s %.1f: %s\n", what, figure, relation, goal, met ? "met" : "MISSED");
}

} // namespace

int main(int argc, char **argv) {
    std::size_t mapCount = 300;
    int fullSeeds = 2;
    bool keep = false;
    int repeat = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--maps" && i + 1 < argc)
            mapCount = std::size_t(std::max(30, std::atoi(argv[++i])));
        else if (arg == "--full-seeds" && i + 1 < argc)
            fullSeeds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--repeat" && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--keep")
            keep = true;
        else {
            std::cerr << "Usage: bench_batch [--maps N] [--full-seeds F] [--repeat R] [--keep]\n";
            return 2;
        }
    }
    const fs::path top = fs::temp_directory_path() / ("prospectra-bench-batch-" + std::to_string(getpid()));
    fs::create_directories(top / "generated");
    const fs::path errors = top / "errors.log";

    std::printf("Generating the collection (%zu maps) ...\n", mapCount);
    std::fflush(stdout);
    const fs::path base = top / "generated" / "seed1";
    if (!generate(base, 1, false)) {
        std::cerr << "bench_batch: tagen failed, see " << base.string() << ".log\n";
        return 1;
    }
    const std::size_t baseMaps = mapsOf(base).size();
    Collection whole, few;
    {
        std::vector<std::vector<MapFiles>> extraSeeds;
        std::size_t planned = baseMaps;
        for (int seed = 2; planned < mapCount; ++seed) {
            const fs::path folder = top / "generated" / ("seed" + std::to_string(seed));
            if (!generate(folder, seed, seed > fullSeeds)) {
                std::cerr << "bench_batch: tagen failed, see " << folder.string() << ".log\n";
                return 1;
            }
            extraSeeds.push_back(archivedMaps(folder));
            planned += extraSeeds.back().size();
            fs::remove_all(folder);
        }
        whole = collection(top / "game", base, extraSeeds, mapCount);
        few = collection(top / "game30", base, extraSeeds, 30);
    }
    fs::remove_all(top / "generated");
    // A child's peak memory counts the pages it shares with this process when it starts: this process
    // gives back what the collection's making took, and says what remains.
    malloc_trim(0);
    const long ownKiB = residentKiB();
    std::printf("Collection: %zu maps in %d archives (%zu of the first seed's installation, of 64 to 1024 cells "
                "square); a second one of %zu maps\n",
                whole.maps.size(), whole.archives, baseMaps, few.maps.size());
    std::printf("This program's own resident memory, which each child's peak includes: %ld MiB\n", ownKiB / 1024);
    std::printf("Load before: %s\n\n", load().c_str());
    std::fflush(stdout);

    const Run frontEnd = frontEndWay(whole, top / "work", errors);
    // The batch's runs are short, so a moment's load from others shows in one of them: each is the best of
    // `repeat` runs, taken in turns so that a busy spell weighs on both.
    Run jobs2, jobs1, small;
    for (int round = 0; round < repeat; ++round) {
        const Run two = batch(whole, 2, top / "out-jobs2", errors);
        const Run one = batch(whole, 1, top / "out-jobs1", errors);
        const Run thirty = batch(few, 2, top / "out-30", errors);
        jobs2 = round == 0 ? two : faster(jobs2, two);
        jobs1 = round == 0 ? one : faster(jobs1, one);
        small = round == 0 ? thirty : faster(small, thirty);
    }

    std::printf("%-44s %8.2f s wall %8.2f s cpu  (%zu console runs, %.1f maps/s)\n",
                "front-end's way, four console runs per map", frontEnd.seconds, frontEnd.cpu,
                whole.maps.size() * kSurveys.size(), double(whole.maps.size()) / frontEnd.seconds);
    std::printf("%-44s %8.2f s wall %8.2f s cpu  (%.1f maps/s, peak %ld MiB)\n", "prospectra-batch --jobs 2",
                jobs2.seconds, jobs2.cpu, double(whole.maps.size()) / jobs2.seconds, jobs2.peakKiB / 1024);
    std::printf("%-44s %8.2f s wall %8.2f s cpu  (%.1f maps/s, peak %ld MiB)\n", "prospectra-batch --jobs 1",
                jobs1.seconds, jobs1.cpu, double(whole.maps.size()) / jobs1.seconds, jobs1.peakKiB / 1024);
    std::printf("%-44s %8.2f s wall %8.2f s cpu  (peak %ld MiB)\n\n", "prospectra-batch --jobs 2, 30 maps",
                small.seconds, small.cpu, small.peakKiB / 1024);
    const double speedUp = frontEnd.seconds / jobs2.seconds;
    const double threads = jobs1.seconds / jobs2.seconds;
    const double memory = double(jobs2.peakKiB) / double(std::max(1L, small.peakKiB));
    verdict("(a) front-end's way / batch --jobs 2", speedUp, ">=", 8, speedUp >= 8);
    verdict("(b) batch --jobs 1 / --jobs 2", threads, ">=", 1.7, threads >= 1.7);
    verdict("(c) batch peak memory, whole collection / 30 maps", memory, "<=", 2, memory <= 2);
    // With more runnable threads than cores, a second thread gains little wall time: the processor time
    // of the two runs says whether the second job's work was extra work or only waiting.
    std::printf("%-58s %8.2f\n", "    processor time --jobs 2 / --jobs 1", jobs2.cpu / std::max(0.01, jobs1.cpu));
    std::printf("Load after: %s\n", load().c_str());

    bool whole_ok = true;
    for (const auto &[name, result, out, expected] :
         {std::tuple{"front-end's way", frontEnd, top / "work", whole.maps.size()},
          std::tuple{"--jobs 2", jobs2, top / "out-jobs2", whole.maps.size()},
          std::tuple{"--jobs 1", jobs1, top / "out-jobs1", whole.maps.size()},
          std::tuple{"30 maps", small, top / "out-30", few.maps.size()}}) {
        if (result.status != 0 || picturesIn(out) != expected) {
            std::printf("%s: exit status %d, %zu of %zu pictures (errors in %s)\n", name, result.status,
                        picturesIn(out), expected, errors.string().c_str());
            whole_ok = false;
        }
    }
    if (keep || !whole_ok)
        std::printf("Kept: %s\n", top.string().c_str());
    else
        fs::remove_all(top);
    return whole_ok ? 0 : 1;
}
