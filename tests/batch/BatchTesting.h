#pragma once
// What the batch's end-to-end tests share: running a program in a folder of its own, reading files, and
// small hand-made game directories.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/common/ChildProcess.h"
#include "tests/common/MapBuilder.h"
#include "tests/gamefiles/Installation.h"

namespace batch_testing {

namespace fs = std::filesystem;

inline const std::string kBin = PROSPECTRA_BIN_DIR;

inline std::string readFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs in an empty folder of its own, so that nothing of the test's working directory takes part, and
// without any recorded game directory.
inline testing_support::ChildResult run(const std::string &program, const std::vector<std::string> &args,
                                        const fs::path &folder) {
    fs::create_directories(folder);
    std::vector<std::string> argv{kBin + "/" + program};
    argv.insert(argv.end(), args.begin(), args.end());
    testing_support::ChildOptions options;
    options.workingDirectory = folder.string();
    options.environment = {"XDG_CONFIG_HOME=" + (folder / "no-config").string(), "HOME=" + folder.string()};
    return runChild(argv, options);
}

// Every file of a folder by name, with its bytes.
inline std::map<std::string, std::string> folderFiles(const fs::path &folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = readFile(entry.path());
    return files;
}

inline const std::string kDefinitions = "[Rock]\r\n{\r\n\treclaimable=1;\r\n\tmetal=5;\r\n}\r\n"
                                        "[Vent]\r\n{\r\n\tcategory=steamvents;\r\n}\r\n";

// A 32 x 32 map with a rock and a vent; `shift` moves them, so that maps differ.
inline std::string smallMap(int shift = 0, int32_t side = 32) {
    TNTContents plan;
    plan.width = plan.height = side;
    plan.featureNames = {"Rock", "Vent"};
    plan.place(3 + shift % 20, 4, 0);
    plan.place(20, 9 + shift % 20, 1);
    plan.tileGraphics = {uniformTile(uint8_t(90 + shift % 50))};
    return testing_support::buildMap(plan);
}

} // namespace batch_testing
