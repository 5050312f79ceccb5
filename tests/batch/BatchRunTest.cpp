// prospectra-batch from run to run: only what changed is surveyed again, a map keeps its number and file
// names, a damaged archive fails only its own maps, and a run stopped by a signal leaves only whole files
// for the next run to go on from.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <chrono>
#include <random>
#include <set>
#include <sstream>
#include <sys/wait.h>

#include "tests/batch/BatchTesting.h"
#include "tests/common/InterruptedRun.h"
#include "tests/common/TempDir.h"

namespace fs = std::filesystem;
using batch_testing::folderFiles;
using batch_testing::listedPictures;
using batch_testing::mapsJsonOf;
using batch_testing::readFile;
using batch_testing::run;
using batch_testing::SmallGame;
using batch_testing::surveyedIn;
using testing_support::ChildResult;

namespace {

TEST(BatchRerun, OnlyWhatChangedIsSurveyedAgain) {
    TempDir top;
    SmallGame game(top.path() / "game");
    game.addArchivedMap("alpha.ufo", "Alpha", 1);
    game.addArchivedMap("beta.ufo", "Beta", 2);
    game.addArchivedMap("gamma.ufo", "Gamma", 3);
    game.addLooseMap("Delta", 4);
    const std::vector<std::string> args = {"--game", game.path().string(), "--jobs", "2", "out"};
    const fs::path work = top.path() / "work", out = work / "out";
    const std::set<std::string> all = {"Alpha.tnt", "Beta.tnt", "Gamma.tnt", "Delta.tnt"};

    const ChildResult first = run("prospectra-batch", args, work);
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_EQ(surveyedIn(first.out), all);
    const std::map<std::string, std::string> files = folderFiles(out);
    const fs::file_time_type alphaWritten = fs::last_write_time(out / listedPictures(out)["Alpha.tnt"]);

    struct Step {
        const char *what;
        std::function<void()> change;
        std::vector<std::string> extra;
        std::set<std::string> surveyed;
    };
    const std::vector<Step> steps = {
        {"nothing changed", [] {}, {}, {}},
        {"one map archive touched", [&] { game.touch("beta.ufo"); }, {}, {"Beta.tnt"}},
        {"a loose map touched", [&] { game.touch("maps/Delta.tnt"); }, {}, {"Delta.tnt"}},
        {"--force", [] {}, {"--force"}, all},
        {"the definition archive touched", [&] { game.touch("totala1.hpi"); }, {}, all},
        {"a damaged state", [&] { Installation::writeFile((out / ".prospectra-batch-state").string(), "prospectra-batch state 1\nsettings\tx"); }, {}, all},
        {"no state", [&] { fs::remove(out / ".prospectra-batch-state"); }, {}, all},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        std::vector<std::string> stepArgs = step.extra;
        stepArgs.insert(stepArgs.end(), args.begin(), args.end());
        const ChildResult again = run("prospectra-batch", stepArgs, work);
        EXPECT_EQ(again.status, 0) << again.out << again.err;
        EXPECT_EQ(surveyedIn(again.out), step.surveyed) << again.out;
        // The same maps under the same numbers give the same files, the state's stamps aside.
        std::map<std::string, std::string> now = folderFiles(out);
        EXPECT_EQ(now.size(), files.size());
        for (const auto &[name, bytes] : files)
            if (name != ".prospectra-batch-state") {
                EXPECT_TRUE(now[name] == bytes) << name;
            }
    }
    // Alpha was surveyed again only by the last four steps; never in between its picture was rewritten.
    EXPECT_GT(fs::last_write_time(out / listedPictures(out)["Alpha.tnt"]), alphaWritten);
    const ChildResult untouched = run("prospectra-batch", args, work);
    EXPECT_NE(untouched.out.find("4 of 4 maps surveyed; 4 unchanged since the last run\n"), std::string::npos)
        << untouched.out;
}

TEST(BatchRerun, MapsKeepTheirNumbersAsOthersComeAndGo) {
    TempDir top;
    SmallGame game(top.path() / "game");
    game.addArchivedMap("beta.ufo", "Beta", 2);
    game.addArchivedMap("gamma.ufo", "Gamma", 3);
    const std::vector<std::string> args = {"--game", game.path().string(), "out"};
    const fs::path work = top.path() / "work", out = work / "out";
    ASSERT_EQ(run("prospectra-batch", args, work).status, 0);
    const std::map<std::string, std::string> before = listedPictures(out);
    EXPECT_EQ(before.at("Beta.tnt"), "0001-Beta.tga");
    EXPECT_EQ(before.at("Gamma.tnt"), "0002-Gamma.tga");

    // A map that sorts first takes the next number; the others keep theirs.
    game.addArchivedMap("aardvark.ufo", "Aardvark", 5);
    ChildResult again = run("prospectra-batch", args, work);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(surveyedIn(again.out), std::set<std::string>{"Aardvark.tnt"});
    std::map<std::string, std::string> pictures = listedPictures(out);
    EXPECT_EQ(pictures.at("Aardvark.tnt"), "0003-Aardvark.tga");
    EXPECT_EQ(pictures.at("Beta.tnt"), "0001-Beta.tga");
    EXPECT_EQ(pictures.at("Gamma.tnt"), "0002-Gamma.tga");

    // A map that leaves the collection leaves maps.json, and its files go; its number is not given again.
    fs::remove(game.path() / "gamma.ufo");
    game.addArchivedMap("zebra.ufo", "Zebra", 6);
    again = run("prospectra-batch", args, work);
    ASSERT_EQ(again.status, 0) << again.err;
    pictures = listedPictures(out);
    EXPECT_EQ(pictures.count("Gamma.tnt"), 0u);
    EXPECT_EQ(pictures.at("Zebra.tnt"), "0004-Zebra.tga");
    for (const char *gone : {"0002-Gamma.tga", "0002-Gamma.png", "0002-Gamma-small.png"})
        EXPECT_FALSE(fs::exists(out / gone)) << gone;
    EXPECT_EQ(folderFiles(out).size(), 3 * 3 + 3u);
}

// The state records how the terrain is drawn: switching between grey and colour surveys every map again,
// colour without a palette is the grey it draws, and a palette found later counts as a switch.
TEST(BatchRerun, TerrainSwitchSurveysEveryMapAgain) {
    TempDir top;
    SmallGame game(top.path() / "game");
    game.addArchivedMap("alpha.ufo", "Alpha", 1);
    game.addLooseMap("Delta", 4);
    const fs::path palette = game.path() / "palettes" / "PALETTE.PAL";
    std::string reddish;
    for (int i = 0; i < 256; ++i)
        reddish += std::string{char(200), char(i / 4), char(10), 0};
    const fs::path work = top.path() / "work", out = work / "out";
    const std::vector<std::string> args = {"--game", game.path().string(), "out"};
    const std::vector<std::string> colour = {"--terrain", "colour"};
    const std::set<std::string> all = {"Alpha.tnt", "Delta.tnt"};

    ASSERT_EQ(run("prospectra-batch", args, work).status, 0);
    const std::string grey = readFile(out / listedPictures(out)["Alpha.tnt"]);
    struct Step {
        const char *what;
        std::vector<std::string> extra;
        bool palettePresent;
        std::set<std::string> surveyed;
        bool drawnInGrey;
    };
    const std::vector<Step> steps = {
        {"grey to colour", colour, true, all, false},
        {"colour again", colour, true, {}, false},
        {"colour to grey", {}, true, all, true},
        {"colour without a palette", colour, false, {}, true},
        {"the palette found again", colour, true, all, false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        fs::remove(palette);
        if (step.palettePresent) {
            fs::create_directories(palette.parent_path());
            Installation::writeFile(palette.string(), reddish);
        }
        std::vector<std::string> stepArgs = step.extra;
        stepArgs.insert(stepArgs.end(), args.begin(), args.end());
        const ChildResult again = run("prospectra-batch", stepArgs, work);
        EXPECT_EQ(again.status, 0) << again.out << again.err;
        EXPECT_EQ(surveyedIn(again.out), step.surveyed) << again.out;
        EXPECT_EQ(readFile(out / listedPictures(out)["Alpha.tnt"]) == grey, step.drawnInGrey);
    }
}

// The land in maps.json: the map's terrain, and each survey's movement class; a class changes the figures
// by land and so surveys every map again, and a state written before the land was surveyed is made anew.
TEST(BatchRerun, TerrainAndMovementClassInMapsJson) {
    TempDir top;
    SmallGame game(top.path() / "game");
    game.addArchivedMap("alpha.ufo", "Alpha", 1);
    game.addLooseMap("Delta", 4);
    const fs::path work = top.path() / "work", out = work / "out";
    const std::vector<std::string> args = {"--game", game.path().string(), "out"};
    const std::vector<std::string> walker = {"--move-class", "walker"};
    const std::set<std::string> all = {"Alpha.tnt", "Delta.tnt"};
    const auto withArgs = [&](std::vector<std::string> extra) {
        extra.insert(extra.end(), args.begin(), args.end());
        return extra;
    };
    const auto firstMap = [&] { return mapsJsonOf(out)["maps"].toArray()[0].toObject(); };

    ASSERT_EQ(run("prospectra-batch", args, work).status, 0);
    const QJsonObject terrain = firstMap()["terrain"].toObject();
    EXPECT_EQ(terrain["seaLevel"].toInt(-1), 0);
    EXPECT_EQ(terrain["waterShare"].toDouble(-1), 0.0);
    EXPECT_EQ(terrain["startsOnWater"].toInt(-1), 0);
    EXPECT_TRUE(firstMap()["surveys"].toArray()[0].toObject()["moveClass"].isNull());

    struct Step {
        const char *what;
        std::vector<std::string> extra;
        bool moveInfo;
        std::set<std::string> surveyed;
        QJsonValue moveClass;
        std::string err;
    };
    const std::string noFile = "No movement classes gamedata\\moveinfo.tdf in the game's files: reach by land "
                               "counts every land cell\n";
    for (const Step &step : std::vector<Step>{
             {"a class without the file: as before", walker, false, {}, QJsonValue(), noFile},
             {"the class found", walker, true, all, QJsonValue("WALKER"), ""},
             {"the same class again", walker, true, {}, QJsonValue("WALKER"), ""},
             {"no class", {}, true, all, QJsonValue(), ""},
         }) {
        SCOPED_TRACE(step.what);
        fs::remove_all(game.path() / "gamedata");
        if (step.moveInfo) {
            fs::create_directories(game.path() / "gamedata");
            Installation::writeFile((game.path() / "gamedata" / "moveinfo.tdf").string(),
                                    "[CLASS0]\n{\n  Name = WALKER;\n  MaxSlope = 30;\n}\n");
        }
        const ChildResult again = run("prospectra-batch", withArgs(step.extra), work);
        EXPECT_EQ(again.status, 0) << again.out << again.err;
        EXPECT_EQ(again.err, step.err);
        EXPECT_EQ(surveyedIn(again.out), step.surveyed) << again.out;
        EXPECT_EQ(firstMap()["surveys"].toArray()[0].toObject()["moveClass"], step.moveClass);
    }

    // A state from before the land: its maps lack the terrain, and are surveyed again.
    const fs::path statePath = out / ".prospectra-batch-state";
    std::string state = readFile(statePath);
    for (size_t at; (at = state.find(",\"terrain\":{")) != std::string::npos;)
        state.erase(at, state.find('}', at) + 1 - at);
    Installation::writeFile(statePath.string(), state);
    const ChildResult again = run("prospectra-batch", args, work);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(surveyedIn(again.out), all) << again.out;
    EXPECT_FALSE(firstMap()["terrain"].isNull());
}

// The state names every movement class in order: another list or order surveys every map again, while a
// class named twice, or one the file lacks, changes nothing the figures rest on.
TEST(BatchRerun, ChangingTheMovementClassesSurveysAgain) {
    TempDir top;
    SmallGame game(top.path() / "game");
    game.addArchivedMap("alpha.ufo", "Alpha", 1);
    game.addLooseMap("Delta", 4);
    fs::create_directories(game.path() / "gamedata");
    Installation::writeFile((game.path() / "gamedata" / "moveinfo.tdf").string(),
                            "[CLASS0]\n{\n  Name = WALKER;\n  MaxSlope = 30;\n}\n"
                            "[CLASS1]\n{\n  Name = TRACKED;\n  FootprintX = 2;\n  FootprintZ = 2;\n}\n");
    const fs::path work = top.path() / "work", out = work / "out";
    const std::set<std::string> all = {"Alpha.tnt", "Delta.tnt"};
    const auto classesOf = [&] {
        std::vector<QString> names;
        for (const QJsonValue &entry :
             mapsJsonOf(out)["maps"].toArray()[0].toObject()["surveys"].toArray()[0].toObject()["landByClass"].toArray())
            names.push_back(entry["moveClass"].toString());
        return names;
    };
    struct Step {
        const char *what;
        std::vector<std::string> classes;
        std::set<std::string> surveyed;
        std::vector<QString> listed; // landByClass of the first survey
    };
    for (const Step &step : std::vector<Step>{
             {"one class", {"walker"}, all, {}},
             {"a second class", {"walker", "tracked"}, all, {"WALKER", "TRACKED"}},
             {"the same two", {"WALKER", "TRACKED"}, {}, {"WALKER", "TRACKED"}},
             {"another order", {"tracked", "walker"}, all, {"TRACKED", "WALKER"}},
             {"a class twice", {"tracked", "walker", "tracked"}, {}, {"TRACKED", "WALKER"}},
             {"a class the file lacks", {"tracked", "hover", "walker"}, {}, {"TRACKED", "WALKER"}},
             {"the first alone", {"tracked"}, all, {}},
         }) {
        SCOPED_TRACE(step.what);
        std::vector<std::string> args;
        for (const std::string &name : step.classes)
            args.insert(args.end(), {"--move-class", name});
        args.insert(args.end(), {"--game", game.path().string(), "out"});
        const ChildResult again = run("prospectra-batch", args, work);
        EXPECT_EQ(again.status, 0) << again.out << again.err;
        EXPECT_EQ(surveyedIn(again.out), step.surveyed) << again.out;
        EXPECT_EQ(classesOf(), step.listed);
    }
}

// A definition file that fails to parse costs only its archive: its syntax error is told on standard error
// where the walk meets it, before the archive's failure, as the console tells it.
TEST(BatchFailures, DefinitionSyntaxErrorFailsOnlyItsArchive) {
    TempDir top;
    SmallGame game(top.path() / "game");
    game.addArchivedMap("alpha.ufo", "Alpha", 1);
    Installation::writeArchive((game.path() / "zz.hpi").string(),
                               {{"features\\bad.tdf", "[A]\n{\n\tmetal=1\n}\n[B]\n{\nx = y }\n"}});
    const fs::path work = top.path() / "work";
    const ChildResult result = run("prospectra-batch", {"--game", game.path().string(), "out"}, work);
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_EQ(surveyedIn(result.out), (std::set<std::string>{"Alpha.tnt"})) << result.out;
    const std::string told = "7: parse error at token '}'\n";
    EXPECT_EQ(result.err.find(told), 0u) << result.err;
    EXPECT_NE(result.err.find("Failed: archive zz.hpi: features\\bad.tdf: Parse failure\n"), std::string::npos)
        << result.err;
}

// An archive the library cannot open stood before every archive of a later extension in the console's
// search and in the definition walk: one bad download failed the whole collection.
TEST(BatchFailures, DamagedArchiveFailsOnlyItsOwnMaps) {
    TempDir top;
    SmallGame game(top.path() / "game");
    game.addArchivedMap("alpha.ufo", "Alpha", 1);
    game.addLooseMap("Delta", 4);
    Installation::writeFile((game.path() / "broken.gpf").string(), "HAPI but not an archive at all");
    // Whole in its listing, cut short in its data: the archive ends a few bytes past its directory block,
    // whose end the header's third field gives.
    game.addArchivedMap("cut.hpi", "Cut", 3);
    const std::string whole = readFile(game.path() / "cut.hpi");
    const auto byte = [&](size_t at) { return uint32_t(static_cast<unsigned char>(whole[at])); };
    const uint32_t directoryEnd = byte(8) | byte(9) << 8 | byte(10) << 16 | byte(11) << 24;
    ASSERT_LT(directoryEnd + 8, whole.size());
    Installation::writeFile((game.path() / "cut.hpi").string(), whole.substr(0, directoryEnd + 8));

    const fs::path work = top.path() / "work", out = work / "out";
    const ChildResult result = run("prospectra-batch", {"--game", game.path().string(), "out"}, work);
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_EQ(surveyedIn(result.out), (std::set<std::string>{"Alpha.tnt", "Delta.tnt"})) << result.out;
    EXPECT_NE(result.err.find("Failed: archive broken.gpf: "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Failed: Cut.tnt: "), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("2 of 3 maps surveyed, 1 failed, 1 archive unreadable\n"), std::string::npos)
        << result.out;
    const QJsonObject document = mapsJsonOf(out);
    const QJsonArray archives = document["unreadableArchives"].toArray();
    ASSERT_EQ(archives.size(), 1);
    EXPECT_EQ(archives[0].toObject()["archive"].toString(), QStringLiteral("broken.gpf"));
    for (const QJsonValue &value : document["maps"].toArray()) {
        const QJsonObject map = value.toObject();
        const bool cut = map["name"].toString() == QStringLiteral("Cut.tnt");
        EXPECT_EQ(map["error"].isNull(), !cut) << map["name"].toString().toStdString();
        EXPECT_EQ(map["archive"].toString(), cut ? QStringLiteral("cut.hpi") : map["archive"].toString());
    }
}

// An uncompressed 24-bit picture of the map's size, every pixel there.
void expectWholeTga(const std::string &bytes, int width, int height) {
    ASSERT_GE(bytes.size(), 18u);
    const auto le16 = [&](size_t at) {
        return int(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    EXPECT_EQ(bytes[2], 2);
    EXPECT_EQ(le16(12), width);
    EXPECT_EQ(le16(14), height);
    EXPECT_EQ(bytes[16], 24);
    EXPECT_EQ(bytes.size(), 18u + size_t(bytes[0]) + 3u * size_t(width) * size_t(height));
}

// Every file maps.json lists is whole, and nothing else is in the folder: no picture of a map left out of
// the list, no half-written or temporary file of any kind.
void expectOnlyWholeListedFiles(const fs::path &out) {
    if (!fs::exists(out))
        return;
    // A signal that comes before the run has set itself up ends it before it wrote anything.
    std::set<std::string> expected;
    if (fs::exists(out / "maps.json")) {
        expected = {"maps.json", "index.html", ".prospectra-batch-state"};
        for (const QJsonValue &value : mapsJsonOf(out)["maps"].toArray()) {
            const QJsonObject map = value.toObject();
            if (!map["error"].isNull())
                continue;
            const int width = map["width"].toInt(), height = map["height"].toInt();
            for (const char *kind : {"png", "thumbnail"}) {
                const std::string name = map[kind].toString().toStdString();
                expected.insert(name);
                const QImage image(QString::fromStdString((out / name).string()), "PNG");
                EXPECT_FALSE(image.isNull()) << name;
                if (std::string(kind) == "png") {
                    EXPECT_EQ(image.size(), QSize(width, height)) << name;
                }
            }
            const std::string tga = map["tga"].toString().toStdString();
            expected.insert(tga);
            expectWholeTga(readFile(out / tga), width, height);
        }
    }
    std::set<std::string> present;
    for (const fs::directory_entry &entry : fs::directory_iterator(out))
        present.insert(entry.path().filename().string());
    EXPECT_EQ(present, expected);
}

TEST(BatchInterrupted, StopsWithWholeFilesAndTheNextRunFinishes) {
    TempDir top;
    SmallGame game(top.path() / "game");
    // Enough maps of some size that a run lasts long enough to be stopped in the middle.
    for (int k = 0; k < 6; ++k) {
        std::vector<ArchiveFile> files;
        for (int m = 0; m < 8; ++m) {
            const std::string name = "Map " + std::to_string(k) + "-" + std::to_string(m);
            files.push_back({"maps\\" + name + ".tnt", batch_testing::smallMap(k * 8 + m, 256)});
        }
        Installation::writeArchive((game.path() / ("pack" + std::to_string(k) + ".ufo")).string(), files);
    }
    const fs::path work = top.path() / "work", out = work / "out";
    const std::vector<std::string> argv = {batch_testing::kBin + "/prospectra-batch", "--game", game.path().string(),
                                           "--jobs", "2", "out"};
    fs::create_directories(work);
    const fs::path fresh = top.path() / "fresh";
    fs::create_directories(fresh);
    const auto whole = testing_support::wholeRunTime(argv, fresh.string());

    std::mt19937 random(23);
    int stopped = 0;
    for (int round = 0; round < 4; ++round) {
        const auto after = std::chrono::microseconds(
            std::uniform_int_distribution<long long>(whole.count() / 20, whole.count() / 3)(random));
        const int signal = std::array{SIGINT, SIGTERM, SIGHUP}[round % 3];
        SCOPED_TRACE(std::to_string(after.count()) + " us, signal " + std::to_string(signal));
        const pid_t pid = testing_support::startQuietly(argv, work.string());
        std::this_thread::sleep_for(after);
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) || WIFSIGNALED(status));
        // 128 and the signal's number, or done before the signal came.
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        EXPECT_TRUE(code == 128 + signal || code == 0) << code;
        stopped += code == 128 + signal;
        expectOnlyWholeListedFiles(out);
    }
    EXPECT_GT(stopped, 0);

    const ChildResult last = run("prospectra-batch", {"--game", game.path().string(), "out"}, work);
    ASSERT_EQ(last.status, 0) << last.out << last.err;
    expectOnlyWholeListedFiles(out);
    std::map<std::string, std::string> finished = folderFiles(out), full = folderFiles(fresh / "out");
    EXPECT_EQ(finished.size(), 6 * 8 * 3 + 3u);
    finished.erase(".prospectra-batch-state");
    full.erase(".prospectra-batch-state");
    EXPECT_TRUE(finished == full);
}

} // namespace
