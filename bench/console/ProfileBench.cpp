// A whole survey of a large map, timed by phase, against the bare work it cannot avoid: inflating the map
// and the definitions out of their archive and writing a picture file of the map's size.
//
//   bench_profile_run [width] [features]     (defaults: 1024 cells square, 20000 placed features)
// Then the same survey with the terrain in colour, through a palette in the archive, against the grey one.
//   BENCH_VERBOSE=1 prints every progress line as it arrives; BENCH_KEEP=1 keeps the installation.
//
// The console program runs as a child process; its progress lines mark the phase boundaries, and each is
// time-stamped as it arrives (the program flushes every line at once).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/RegistryFile.h"
#include "hpiutil/Archive.h"
#include "tests/common/MapBuilder.h"

using namespace prospectra;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Processor time (user and system) of a usage record: on a shared machine it is steadier than wall time.
double cpuSeconds(const rusage &usage) {
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Timing {
    double wall = 0, cpu = 0;
};

struct Installation {
    fs::path top, game, work;
    std::vector<std::string> definitionPaths;
};

Installation build(int32_t side, int featureCount) {
    Installation install;
    install.top = fs::temp_directory_path() / ("prospectra-bench-" + std::to_string(getpid()));
    install.game = install.top / "game";
    install.work = install.top / "work";
    fs::create_directories(install.game);
    fs::create_directories(install.work);
    fs::create_directories(install.top / "config" / "prospectra");
    std::ofstream(install.top / "config" / "prospectra" / "registry.ini")
        << prospectra::gameDirectoryRecord(install.game.string());

    std::mt19937 random(7);
    prospectra::ArchiveBuild pack = prospectra::ArchiveBuild::create(install.game / "totala1.hpi");
    // 60 definition files of 40 features each; every fifth feature is a reclaimable rock.
    std::vector<std::string> names;
    for (int file = 0; file < 60; ++file) {
        std::string text;
        for (int k = 0; k < 40; ++k) {
            const std::string name = "Feature" + std::to_string(file * 40 + k);
            names.push_back(name);
            text += "[" + name + "]\r\n\t{\r\n\tworld=greenworld;\r\n\tdescription=Rock;\r\n\tcategory=rocks;\r\n"
                    "\tfootprintx=2;\r\n\tfootprintz=2;\r\n\theight=20;\r\n\tblocking=1;\r\n"
                    "\treclaimable=" + std::to_string(k % 5 == 0) + ";\r\n\tmetal=" + std::to_string(k + 1) +
                    ";\r\n\tdamage=500;\r\n\t}\r\n";
        }
        const std::string path = "features\\greenworld\\rocks" + std::to_string(file) + ".tdf";
        pack.addFileFromMemory(path.c_str(), text.data(), int32_t(text.size()));
        install.definitionPaths.push_back(path);
    }
    TNTContents plan;
    plan.width = side;
    plan.height = side;
    plan.featureNames.assign(names.begin(), names.begin() + 256);
    for (int i = 0; i < featureCount; ++i) {
        const auto x = int32_t(random() % side), y = int32_t(random() % side);
        plan.place(x, y, uint16_t(random() % 256));
    }
    for (int t = 0; t < 512; ++t) {
        TNTContents::TileGraphic tile;
        for (uint8_t &c : tile) c = uint8_t(random() % 64 + t % 128);
        plan.tileGraphics.push_back(tile);
    }
    testing_support::fillTiles(plan, [](int32_t tx, int32_t ty) { return ((tx / 7) * 31 + (ty / 5) * 17) % 512; });
    std::string palette(1024, '\0');
    for (char &c : palette) c = char(random());
    pack.addFileFromMemory("palettes\\PALETTE.PAL", palette.data(), int32_t(palette.size()));
    const std::string map = testing_support::buildMap(plan);
    pack.addFileFromMemory("maps\\Bench.tnt", map.data(), int32_t(map.size()));
    if (!pack.pack(HPI_METHOD_ZLIB)) {
        std::fprintf(stderr, "cannot write the benchmark archive\n");
        std::exit(1);
    }
    return install;
}

// What any survey must do: inflate every definition and the map, and write a picture of the map's size.
Timing bareWork(const Installation &install, int32_t side) {
    const auto start = Clock::now();
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    {
        const prospectra::Archive archive = prospectra::Archive::open(install.game / "totala1.hpi");
        for (const std::string &path : install.definitionPaths) archive.openFile(path.c_str());
        archive.openFile("maps\\Bench.tnt");
    }
    std::vector<char> picture(18 + 3 * size_t(side) * side, 'x');
    std::FILE *file = std::fopen((install.work / "bare.tga").c_str(), "wb");
    std::fwrite(picture.data(), 1, picture.size(), file);
    std::fclose(file);
    getrusage(RUSAGE_SELF, &after);
    return {seconds(start, Clock::now()), cpuSeconds(after) - cpuSeconds(before)};
}

struct Run {
    std::map<std::string, double> lineAt; // progress line → seconds since start
    double total = 0;
    double cpu = 0;
    long peakKiB = 0;
    int status = -1;
};

Run survey(const Installation &install, const std::string &program, bool colour = false) {
    int out[2];
    if (pipe(out)) std::exit(1);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        if (chdir(install.work.c_str())) _exit(126);
        setenv("XDG_CONFIG_HOME", (install.top / "config").c_str(), 1);
        execl(program.c_str(), program.c_str(), "-m", "Bench.tnt", "-o", colour ? "Colour.tga" : "Bench.tga", "-k",
              "reclaimable", "-v", "1", "-r", "metal", "-c", "red", "-y", "--terrain", colour ? "colour" : "grey",
              static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);
    Run run;
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        run.lineAt.emplace(line, seconds(start, Clock::now()));
        if (std::getenv("BENCH_VERBOSE")) std::printf("%8.1f ms  %s\n", 1000 * run.lineAt[line], line.c_str());
        line.clear();
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.total = seconds(start, Clock::now());
    run.peakKiB = usage.ru_maxrss;
    run.cpu = cpuSeconds(usage);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

int main(int argc, char **argv) {
    const int32_t side = argc > 1 ? std::atoi(argv[1]) & ~1 : 1024;
    const int features = argc > 2 ? std::atoi(argv[2]) : 20000;
    const std::string program = fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / "prospectra";
    std::printf("Map of %d x %d cells, %d placed features, 2,400 definitions in 60 files\n", side, side, features);
    const Installation install = build(side, features);
    const Timing bare = bareWork(install, side);
    const Run run = survey(install, program);
    const Run colour = survey(install, program, true);
    if (std::getenv("BENCH_KEEP")) std::printf("installation kept in %s\n", install.top.c_str());
    else fs::remove_all(install.top);
    if (run.status != 0 || colour.status != 0) {
        std::printf("the survey failed with status %d (grey), %d (colour)\n", run.status, colour.status);
        return 1;
    }
    const char *marks[] = {"Loading features ...", "Loading map ...", "Analysing map ...", "Processing images ...",
                           "Writing .TGA image file ..."};
    const char *phases[] = {"catalogue", "map extraction", "cell loop", "image processing", "writing"};
    const auto phase = [&](const Run &r, int k) {
        const double from = r.lineAt.at(marks[k]);
        const double to = k < 4 ? r.lineAt.at(marks[k + 1]) : r.total;
        return to - from;
    };
    for (int k = 0; k < 5; ++k)
        std::printf("  %-17s %8.1f ms\n", phases[k], 1000 * phase(run, k));
    std::printf("  %-17s %8.1f ms (start-up and banner included)\n", "whole run", 1000 * run.total);
    std::printf("bare inflate + write: %8.1f ms\n", 1000 * bare.wall);
    std::printf("ratio whole run / bare work, wall time: %.2f (goal: at most 2)\n", run.total / bare.wall);
    std::printf("ratio whole run / bare work, processor time: %.2f (%.1f ms / %.1f ms)\n", run.cpu / bare.cpu,
                1000 * run.cpu, 1000 * bare.cpu);
    const double perCell = double(run.peakKiB) * 1024 / (double(side) * side);
    std::printf("peak memory: %.1f MiB, %.1f bytes per map cell (goal: at most 48)\n", run.peakKiB / 1024.0, perCell);
    std::printf("terrain in colour:\n");
    for (int k = 0; k < 5; ++k)
        std::printf("  %-17s %8.1f ms (grey: %.1f ms)\n", phases[k], 1000 * phase(colour, k), 1000 * phase(run, k));
    // Map extraction holds the tile tables (averages or quarter colours), the cell loop the terrain itself.
    const double colourTerrain = phase(colour, 1) + phase(colour, 2), greyTerrain = phase(run, 1) + phase(run, 2);
    std::printf("ratio colour / grey: whole run %.2f, map and cell loop %.2f, processor time %.2f\n",
                colour.total / run.total, colourTerrain / greyTerrain, colour.cpu / run.cpu);
    std::printf("peak memory in colour: %.1f MiB, %.1f bytes per map cell\n", colour.peakKiB / 1024.0,
                double(colour.peakKiB) * 1024 / (double(side) * side));
    return 0;
}
