// The game directory looked up in a Wine prefix whose system.reg has grown as a prefix with many programs
// does. Usage: bench_game_search [megabytes] (default 50). Writes a registry of that size into a temporary
// home, with the game's key at its end, and prints the time of GetTADirectory (best of five); goal: well
// under a second for 50 MiB.
#include "hpiutil/hpiutil.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    const size_t megabytes = argc > 1 ? size_t(std::atol(argv[1])) : 50;
    std::string top = (fs::temp_directory_path() / "game-search-bench-XXXXXX").string();
    if (!::mkdtemp(top.data()))
        return 1;
    const fs::path prefix = fs::path(top) / ".wine";
    fs::create_directories(prefix / "drive_c" / "Cavedog" / "TotalA");
    fs::create_directories(prefix / "dosdevices");
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
    std::ofstream(prefix / "drive_c" / "Cavedog" / "TotalA" / "totala1.hpi") << "archive";
    {
        std::ofstream out(prefix / "system.reg", std::ios::binary);
        out << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";
        std::string block;
        for (int n = 0; n < 64; ++n)
            block += R"([Software\\Classes\\CLSID\\{6BC09691-0CE6-4A1E-A1C2-)" + std::to_string(100000 + n) +
                     "}\\\\InprocServer32] 1734270000\n#time=1db4e7a9c5f3e20\n"
                     R"(@="C:\\windows\\system32\\combase.dll")" "\n\"ThreadingModel\"=\"Both\"\n\n";
        for (size_t written = 0; written < (megabytes << 20); written += block.size())
            out << block;
        out << R"([Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total Annihilation] 1)"
            << "\n" << R"("Dir"="C:\\Cavedog\\TotalA")" << "\n";
    }
    ::setenv("HOME", top.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (fs::path(top) / "config").c_str(), 1);
    ::unsetenv("WINEPREFIX");

    double best = 1e9;
    char buffer[HPI_MAX_NAME] = {};
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        GetTADirectory(buffer);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("system.reg of %zu MiB: %.1f ms (best of 5), answer %s\n", megabytes, best * 1000, buffer);
    fs::remove_all(top);
    return buffer[0] ? 0 : 1;
}
