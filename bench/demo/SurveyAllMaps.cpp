// The "Survey ALL maps" workload: the four survey runs of the console program for every map that the
// front-end lists in the demo installation, each timed as a whole process. Reports runs per second and the
// share of each run spent loading the feature catalogue (from "Loading features ..." to "Loading map ...").
// The phases are timed by when their progress lines reach the pipe; lines that arrive within one wake-up of
// this process count as simultaneous, so very short phases read as 0 in single runs and only the mean says
// how long they take.
//
// Usage: bench_demo_surveys [--demo GAME_DIR] [--config XDG_CONFIG_HOME] [--maps N]
// Defaults: the installation and registry folder that scripts/demo makes beside the program directory.
#include "hpiutil/Archive.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <numeric>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace prospectra;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Survey {
    std::vector<std::string> args; // after the output name, as the front-end writes them
};

// The front-end's four survey kinds, in its order.
const std::vector<Survey> surveys{
    {{"-k", "reclaimable", "-v", "1", "-r", "metal", "-c", "red", "-n"}},
    {{"-k", "indestructible", "-v", "1", "-r", "metal", "-c", "yellow", "-n"}},
    {{"-k", "category", "-v", "steamvents", "-c", "blue", "-n"}},
    {{"-k", "reclaimable", "-v", "1", "-r", "energy", "-c", "green", "-n"}},
};

struct RunTiming {
    double total = 0;     // seconds, start to exit
    double startUp = 0;   // seconds, start to "Loading features ..." (loading, library binding, banner)
    double catalogue = 0; // seconds, "Loading features ..." to "Loading map ..."
    bool ok = false;      // exit status 0 and the picture written
};

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool endsWith(const std::string &s, const std::string &tail)
{
    return s.size() >= tail.size() && lower(s.substr(s.size() - tail.size())) == tail;
}

// The maps the front-end lists: the "Maps" folder of every .hpi, .ufo and .gp3 archive, without the two
// outside archives it hides while it runs; sorted without regard to case, as its list box keeps them.
std::vector<std::string> listMaps(const fs::path &game)
{
    std::vector<std::string> maps;
    for (const auto &entry : fs::directory_iterator(game)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name == "TAMEChpi2000b.hpi" || name == "Tamechpi2000.hpi" ||
            !(endsWith(name, "hpi") || endsWith(name, "ufo") || endsWith(name, "gp3")))
            continue;
        const prospectra::Archive hpi = prospectra::Archive::open(entry.path());
        if (!hpi) {
            std::cerr << "Error opening " << entry.path().string() << "\n";
            continue;
        }
        char file[HPI_MAX_NAME];
        int32_t type = 0, size = 0;
        for (int32_t next = hpi.dir(0, "Maps", file, &type, &size); next != 0;
             next = hpi.dir(next, "Maps", file, &type, &size))
            if (endsWith(file, ".tnt"))
                maps.emplace_back(file, std::strlen(file) - 4);
    }
    std::sort(maps.begin(), maps.end(), [](const auto &a, const auto &b) { return lower(a) < lower(b); });
    return maps;
}

// One console run with its arguments passed whole (no shell in between), timed from the pipe of its
// standard output, whose lines the program flushes one by one.
RunTiming timeRun(const fs::path &bin, const std::vector<std::string> &args)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        dup2(out[1], 1);
        close(out[1]);
        if (chdir(bin.c_str()) != 0)
            _exit(127);
        std::vector<char *> argv;
        for (const auto &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv((bin / "prospectra").c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    RunTiming timing;
    Clock::time_point features{}, map{};
    bool wrote = false;
    std::string pending;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        const auto now = Clock::now();
        pending.append(buffer, size_t(n));
        for (size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1)) {
            const std::string line = pending.substr(0, eol);
            if (line.rfind("Loading features ...", 0) == 0)
                features = now;
            else if (line.rfind("Loading map ...", 0) == 0)
                map = now;
            else if (line.rfind("Writing .TGA image file ...", 0) == 0)
                wrote = true;
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    timing.total = std::chrono::duration<double>(Clock::now() - start).count();
    if (features != Clock::time_point{} && map != Clock::time_point{}) {
        timing.startUp = std::chrono::duration<double>(features - start).count();
        timing.catalogue = std::chrono::duration<double>(map - features).count();
    }
    timing.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && wrote;
    return timing;
}

double mean(const std::vector<double> &v)
{
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const fs::path bin = PROSPECTRA_BIN_DIR;
    fs::path game = bin.parent_path() / "demo";
    fs::path config = bin.parent_path() / "demo-config";
    size_t mapLimit = SIZE_MAX;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--demo")
            game = argv[i + 1];
        else if (arg == "--config")
            config = argv[i + 1];
        else if (arg == "--maps")
            mapLimit = size_t(std::max(1, std::atoi(argv[i + 1])));
    }
    if (!fs::is_directory(game) || !fs::exists(config / "prospectra" / "registry.ini")) {
        std::cerr << "No demo installation at " << game.string() << " with its registry file under "
                  << config.string() << ": run scripts/demo first.\n";
        return 1;
    }
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    auto maps = listMaps(game);
    maps.resize(std::min(maps.size(), mapLimit));

    std::vector<double> totals, shares, startUps, catalogues;
    int failed = 0;
    const auto start = Clock::now();
    for (const auto &map : maps) {
        const std::string picture = map + ".tga";
        fs::remove(bin / picture);
        double mapTime = 0;
        for (const auto &survey : surveys) {
            std::vector<std::string> args{"prospectra", "-m", map + ".tnt", "-o", picture};
            args.insert(args.end(), survey.args.begin(), survey.args.end());
            const RunTiming t = timeRun(bin, args);
            failed += !t.ok;
            totals.push_back(t.total);
            shares.push_back(t.total > 0 ? t.catalogue / t.total : 0);
            startUps.push_back(t.startUp);
            catalogues.push_back(t.catalogue);
            mapTime += t.total;
        }
        fs::remove(bin / picture); // the front-end stores the picture and deletes it
        std::printf("%-24s %8.3f s for %zu runs\n", map.c_str(), mapTime, surveys.size());
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("\n%zu maps, %zu runs in %.3f s: %.2f runs per second (median run %.1f ms)\n", maps.size(),
                totals.size(), wall, wall > 0 ? double(totals.size()) / wall : 0.0, 1000 * median(totals));
    std::printf("Share of a run spent loading the feature catalogue: mean %.2f %%, median %.2f %% (mean %.2f ms)\n",
                100 * mean(shares), 100 * median(shares), 1000 * mean(catalogues));
    std::printf("Mean start-up before it (program load, library binding, banner): %.1f ms of %.1f ms per run\n",
                1000 * mean(startUps), 1000 * mean(totals));
    if (failed)
        std::printf("%d runs failed (no picture written or a non-zero exit status)\n", failed);
    return failed ? 2 : 0;
}
