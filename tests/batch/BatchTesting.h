#pragma once
// What the batch's end-to-end tests share: running a program in a folder of its own, reading files, and
// small hand-made game directories, and what a run's lines and maps.json say.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/ChildProcess.h"
#include "tests/common/MapBuilder.h"
#include "tests/common/Installation.h"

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
    prospectra::TNTContents plan;
    plan.width = plan.height = side;
    plan.featureNames = {"Rock", "Vent"};
    plan.place(3 + shift % 20, 4, 0);
    plan.place(20, 9 + shift % 20, 1);
    plan.tileGraphics = {prospectra::uniformTile(uint8_t(90 + shift % 50))};
    return testing_support::buildMap(plan);
}

// A game directory of definitions in one archive, and each map in an archive of its own (or loose).
class SmallGame {
public:
    explicit SmallGame(const fs::path &game) : m_game(game) {
        fs::create_directories(game / "maps");
        Installation::writeArchive((game / "totala1.hpi").string(), {{"features\\all.tdf", kDefinitions}});
    }
    void addArchivedMap(const std::string &archive, const std::string &name, int shift) {
        Installation::writeArchive((m_game / archive).string(), {{"maps\\" + name + ".tnt", smallMap(shift)}});
    }
    void addLooseMap(const std::string &name, int shift) {
        Installation::writeFile((m_game / "maps" / (name + ".tnt")).string(), smallMap(shift));
    }
    // A later modification time, as a copy or an edit gives; the size stays.
    void touch(const std::string &file) const {
        fs::last_write_time(m_game / file, fs::last_write_time(m_game / file) + std::chrono::seconds(10));
    }
    const fs::path &path() const { return m_game; }

private:
    fs::path m_game;
};

// The maps a run surveyed, from its line per map.
inline std::set<std::string> surveyedIn(const std::string &out) {
    std::set<std::string> names;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t open = line.find("] "), arrow = line.find(" -> ");
        if (line.starts_with("[") && open != std::string::npos && arrow != std::string::npos)
            names.insert(line.substr(open + 2, arrow - open - 2));
    }
    return names;
}

inline QJsonObject mapsJsonOf(const fs::path &folder) {
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(readFile(folder / "maps.json")), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << folder;
    return document.object();
}

// Each listed map's name with its picture's file name.
inline std::map<std::string, std::string> listedPictures(const fs::path &folder) {
    std::map<std::string, std::string> pictures;
    for (const QJsonValue &map : mapsJsonOf(folder)["maps"].toArray())
        pictures[map.toObject()["name"].toString().toStdString()] = map.toObject()["tga"].toString().toStdString();
    return pictures;
}

} // namespace batch_testing
