// tagen: writes a demo game installation (archives, feature definitions, maps) into a folder.
#include "tagen/Installation.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

using namespace prospectra;

namespace {

constexpr const char *usage =
    "Usage: tagen --out FOLDER [--seed N] [--small]\n"
    "Writes a demo installation of the game into FOLDER (absent or empty): archives of every kind,\n"
    "feature definitions and maps. The same seed gives byte-identical files. --small makes a few\n"
    "64 x 64 maps only, for tests.\n";

// Takes the whole text as one decimal number; on failure the seed keeps its former value.
bool parseSeed(const char *text, uint64_t &seed)
{
    char *end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would look
    // like a bad seed.
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 10);
    // An empty text leaves end at its start, and "12x" leaves it at the x. A leading minus needs
    // its own test because strtoull would wrap "-1" to the largest value.
    if (errno != 0 || end == text || *end != '\0' || text[0] == '-')
        return false;
    seed = v;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    prospectra::InstallOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that takes a value matches only if another argument follows, so a trailing
        // --out ends up as an unknown argument.
        if (arg == "--out" && i + 1 < argc) {
            options.folder = argv[++i];
        } else if (arg == "--seed" && i + 1 < argc) {
            // Stepping i here makes argv[i] in the message the rejected value.
            if (!parseSeed(argv[++i], options.seed)) {
                std::cerr << "tagen: bad seed: " << argv[i] << "\n";
                return 2;
            }
        } else if (arg == "--small") {
            options.small = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            return 0;
        } else {
            std::cerr << "tagen: unknown argument: " << arg << "\n" << usage;
            return 2;
        }
    }
    if (options.folder.empty()) {
        std::cerr << usage;
        return 2;
    }
    try {
        const auto installation = prospectra::generateInstallation(options);
        for (const auto &map : installation.maps)
            std::cout << map.plan.container << ": " << map.plan.name << " (" << map.width << " x " << map.height
                      << ", " << map.features.names.size() << " feature types)\n";
        std::cout << "Demo installation written to " << options.folder.string() << "\n";
    } catch (const std::exception &e) {
        std::cerr << "tagen: " << e.what() << "\n";
        // Status 1 means that generation failed, 2 that the command line was wrong.
        return 1;
    }
    return 0;
}
