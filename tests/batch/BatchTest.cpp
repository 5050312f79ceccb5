// prospectra-batch on a generated installation: every picture byte for byte what the front-end's four
// console runs make of the map in an empty folder, whatever the number of jobs; and its usage errors.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

#include "tagen/Installation.h"
#include "tests/common/Installation.h"
#include "tests/common/MapBuilder.h"
#include "batch/BatchOptions.h"
#include "mapcollection/MapEntries.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"
#include "tests/batch/BatchTesting.h"

using namespace prospectra;

namespace fs = std::filesystem;
using testing_support::ChildResult;
using testing_support::runChild;

namespace {

using batch_testing::readFile;
using batch_testing::run;

// The batch's "NAME -> FILE" lines.
std::map<std::string, std::string> picturesOf(const std::string &out) {
    std::map<std::string, std::string> pictures;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t arrow = line.find(" -> "), open = line.find("] ");
        if (arrow != std::string::npos && open != std::string::npos)
            pictures[line.substr(open + 2, arrow - open - 2)] = line.substr(arrow + 4);
    }
    return pictures;
}

// The lines of the front-end's batch file for map NAME, run one after another in an empty folder; the first
// line (the one that starts the picture) with firstExtra added.
std::string fourRunPicture(const fs::path &game, const std::string &mapName, const fs::path &folder,
                           const std::vector<std::string> &firstExtra = {}) {
    const std::vector<std::vector<std::string>> surveys = {
        {"-k", "reclaimable", "-v", "1", "-r", "metal", "-c", "red", "-n"},
        {"-k", "indestructible", "-v", "1", "-r", "metal", "-c", "yellow", "-n"},
        {"-k", "category", "-v", "steamvents", "-c", "blue", "-n"},
        {"-k", "reclaimable", "-v", "1", "-r", "energy", "-c", "green", "-n"},
    };
    for (const std::vector<std::string> &survey : surveys) {
        std::vector<std::string> args = {"-m", mapName, "-o", "picture.tga", "--game", game.string()};
        args.insert(args.end(), survey.begin(), survey.end());
        if (&survey == &surveys.front())
            args.insert(args.end(), firstExtra.begin(), firstExtra.end());
        const ChildResult result = run("prospectra", args, folder);
        // 3: a picture too small for its hidden identifier is taken for another map's, and the question
        // whether to overwrite it goes unanswered.
        EXPECT_TRUE(result.status == 0 || result.status == 3) << mapName << "\n" << result.out << result.err;
    }
    return readFile(folder / "picture.tga");
}

TEST(Batch, PicturesEqualTheFourConsoleRunsWhateverTheJobs) {
    TempDir top;
    const fs::path game = top.path() / "game";
    prospectra::InstallOptions install;
    install.folder = game;
    install.small = true;
    const prospectra::Installation installation = prospectra::generateInstallation(install);

    const ChildResult one = run("prospectra-batch", {"--game", game.string(), "--jobs", "1", "out1"}, top.path() / "a");
    const ChildResult two = run("prospectra-batch", {"--game", game.string(), "--jobs", "3", "out3"}, top.path() / "b");
    ASSERT_EQ(one.status, 0) << one.out << one.err;
    ASSERT_EQ(two.status, 0) << two.out << two.err;
    const std::map<std::string, std::string> pictures = picturesOf(one.out);
    EXPECT_EQ(picturesOf(two.out), pictures);
    // A loose map and an archived one of the same name are one map.
    std::set<std::string> names;
    for (const prospectra::InstalledMap &map : installation.maps)
        names.insert(map.plan.name + ".tnt");
    EXPECT_EQ(pictures.size(), names.size());
    for (const std::string &name : names)
        EXPECT_EQ(pictures.count(name), 1u) << name;

    int checked = 0;
    for (const auto &[name, file] : pictures) {
        SCOPED_TRACE(name);
        const std::string batch = readFile(top.path() / "a" / "out1" / file);
        EXPECT_EQ(fourRunPicture(game, name, top.path() / ("runs" + std::to_string(checked++))), batch);
    }
    // Every file the same whatever the jobs: pictures, maps.json, the page and the state.
    const std::map<std::string, std::string> files = batch_testing::folderFiles(top.path() / "a" / "out1");
    EXPECT_EQ(files.size(), 3 * pictures.size() + 3);
    EXPECT_TRUE(files == batch_testing::folderFiles(top.path() / "b" / "out3"));
}

// Hand-made maps at the edges: names no path or file name may take as they stand, a map smaller than its
// picture's hidden identifier, and a damaged map, which fails alone; a name that would lead the look-up
// into another folder fails with its reason, never looked up.
TEST(Batch, HostileNamesTinyAndDamagedMaps) {
    TempDir top;
    const fs::path game = top.path() / "game";
    fs::create_directories(game);
    TNTContents plan;
    plan.width = 32;
    plan.height = 32;
    plan.featureNames = {"Rock", "Vent"};
    plan.place(3, 4, 0);
    plan.place(20, 9, 1);
    plan.tileGraphics = {uniformTile(90)};
    TNTContents tiny = plan;
    tiny.width = tiny.height = 2;
    tiny.cellFeatures.clear();
    tiny.place(1, 1, 0);
    const std::vector<std::string> hostile = {"Quote's \"<script>alert(1)\"", "two  spaces", "Caf\xc3\xa9 & Bar",
                                              "-n", "$(touch pwned)"};
    // Failed without a look-up: a name that could lead a path out of its folder (the archive writer
    // refuses "..", which the table of entry names below holds).
    const std::vector<std::string> refused = {"x</script>"};
    std::vector<ArchiveFile> files = {{"features\\all.tdf", "[Rock]\r\n{\r\n\treclaimable=1;\r\n\tmetal=5;\r\n}\r\n"
                                                               "[Vent]\r\n{\r\n\tcategory=steamvents;\r\n}\r\n"},
                                      {"maps\\Tiny.tnt", testing_support::buildMap(tiny)},
                                      {"maps\\Damaged.tnt", "not a map at all"}};
    for (const std::string &name : hostile)
        files.push_back({"maps\\" + name + ".tnt", testing_support::buildMap(plan)});
    for (const std::string &name : refused)
        files.push_back({"maps\\" + name + ".tnt", testing_support::buildMap(plan)});
    ::Installation::writeArchive((game / "totala1.hpi").string(), files);

    const ChildResult batch = run("prospectra-batch", {"--game", game.string(), "--jobs", "2", "out"}, top.path() / "a");
    EXPECT_EQ(batch.status, 1) << batch.out << batch.err;
    EXPECT_NE(batch.err.find("Failed: Damaged.tnt: "), std::string::npos) << batch.err;
    EXPECT_NE(batch.err.find("Failed: x</script>.tnt: The map's name holds a path separator"), std::string::npos)
        << batch.err;
    EXPECT_NE(batch.out.find("6 of 8 maps surveyed, 2 failed\n"), std::string::npos) << batch.out;
    const std::map<std::string, std::string> pictures = picturesOf(batch.out);
    EXPECT_EQ(pictures.size(), 6u);
    int checked = 0;
    for (const auto &[name, file] : pictures) {
        SCOPED_TRACE(name);
        EXPECT_EQ(file.find_first_not_of("0123456789-_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ."), std::string::npos);
        EXPECT_EQ(file.find(".."), std::string::npos);
        EXPECT_EQ(fourRunPicture(game, name, top.path() / ("runs" + std::to_string(checked++))),
                  readFile(top.path() / "a" / "out" / file));
    }
    // Only the pictures were written, and only into the output folder.
    size_t written = 0;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(top.path())) {
        if (entry.is_regular_file() && entry.path().parent_path() != game && entry.path().extension() == ".tga" &&
            entry.path().filename() != "picture.tga") {
            EXPECT_EQ(entry.path().parent_path(), top.path() / "a" / "out") << entry.path();
            ++written;
        }
    }
    EXPECT_EQ(written, 6u);
    EXPECT_FALSE(fs::exists(top.path() / "a" / "pwned"));

    // maps.json gives every name back as it is; the page holds none of them unescaped.
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(readFile(top.path() / "a" / "out" / "maps.json")), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    std::set<std::string> listed;
    for (const QJsonValue &map : document.object()["maps"].toArray())
        listed.insert(map.toObject()["name"].toString().toStdString());
    std::set<std::string> expected = {"Tiny.tnt", "Damaged.tnt", "x</script>.tnt"};
    for (const std::string &name : hostile)
        expected.insert(name + ".tnt");
    EXPECT_EQ(listed, expected);
    const std::string page = readFile(top.path() / "a" / "out" / "index.html");
    EXPECT_EQ(page.find("<script>alert"), std::string::npos);
    EXPECT_EQ(page.find("\"<script>"), std::string::npos);
    EXPECT_NE(page.find("Quote's &quot;&lt;script&gt;alert(1)&quot;"), std::string::npos) << page;
    EXPECT_NE(page.find("Caf\xc3\xa9 &amp; Bar"), std::string::npos);
}

// --terrain colour draws what the front-end's four runs draw with it on the first; without a palette the
// batch says so once and draws in grey.
TEST(Batch, TerrainInColourAsTheConsoleDrawsIt) {
    TempDir top;
    const fs::path game = top.path() / "game";
    fs::create_directories(game);
    TNTContents plan;
    plan.width = 40;
    plan.height = 40;
    plan.featureNames = {"Rock"};
    plan.place(3, 4, 0);
    TNTContents::TileGraphic halves = uniformTile(2);
    std::fill(halves.begin(), halves.begin() + 512, uint8_t(1));
    plan.tileGraphics = {uniformTile(1), halves};
    testing_support::fillTiles(plan, [](int32_t tx, int32_t ty) { return (tx + ty) % 2; });
    std::string palette(1024, '\0');
    palette.replace(4, 8, std::string("\x10\x30\xC0\x00\x40\xA0\x20\x00", 8));
    const std::vector<ArchiveFile> files = {{"features\\all.tdf", "[Rock]\r\n{\r\n\treclaimable=1;\r\n\tmetal=5;\r\n}\r\n"},
                                            {"maps\\Shore.tnt", testing_support::buildMap(plan)}};
    ::Installation::writeArchive((game / "totala1.hpi").string(), files);
    const ChildResult grey = run("prospectra-batch", {"--game", game.string(), "grey"}, top.path() / "a");
    ASSERT_EQ(grey.status, 0) << grey.out << grey.err;
    const ChildResult noPalette =
        run("prospectra-batch", {"--game", game.string(), "--terrain", "colour", "none"}, top.path() / "a");
    EXPECT_EQ(noPalette.status, 0) << noPalette.out << noPalette.err;
    EXPECT_EQ(noPalette.err.rfind("No palette", 0), 0u) << noPalette.err;
    EXPECT_EQ(noPalette.err.find('\n'), noPalette.err.size() - 1) << noPalette.err;
    EXPECT_EQ(readFile(top.path() / "a" / "none" / "0001-Shore.tga"), readFile(top.path() / "a" / "grey" / "0001-Shore.tga"));

    std::vector<ArchiveFile> withPalette = files;
    withPalette.push_back({"palettes\\PALETTE.PAL", palette});
    ::Installation::writeArchive((game / "totala1.hpi").string(), withPalette);
    const ChildResult colour =
        run("prospectra-batch", {"--game", game.string(), "--terrain", "colour", "colour"}, top.path() / "a");
    ASSERT_EQ(colour.status, 0) << colour.out << colour.err;
    EXPECT_EQ(colour.err, "");
    const std::string picture = readFile(top.path() / "a" / "colour" / "0001-Shore.tga");
    EXPECT_NE(picture, readFile(top.path() / "a" / "grey" / "0001-Shore.tga"));
    EXPECT_EQ(fourRunPicture(game, "Shore.tnt", top.path() / "runs", {"--terrain", "colour"}), picture);
}

TEST(Batch, UsageErrorsEndWithStatusTwo) {
    TempDir top;
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::string usage =
        "Usage: prospectra-batch [--game DIR] [--jobs N] [--force] [--quiet] [--terrain colour|grey] [--move-class NAME]... OUT-FOLDER\n";
    const std::vector<Case> cases = {
        {{}, "prospectra-batch: no output folder given\n" + usage},
        {{"out", "more"}, "prospectra-batch: more than one output folder: more\n" + usage},
        {{"--jobs", "0", "out"}, "prospectra-batch: bad number of jobs: 0 (1 to 256)\n" + usage},
        {{"--jobs", "2x", "out"}, "prospectra-batch: bad number of jobs: 2x (1 to 256)\n" + usage},
        {{"--jobs", "257", "out"}, "prospectra-batch: bad number of jobs: 257 (1 to 256)\n" + usage},
        {{"out", "--game"}, "prospectra-batch: missing argument: --game\n" + usage},
        {{"-j", "2", "out"}, "prospectra-batch: unknown option: -j\n" + usage},
        {{"out", "--terrain"}, "prospectra-batch: missing argument: --terrain\n" + usage},
        {{"--terrain", "color", "out"}, "prospectra-batch: bad terrain: color (colour or grey)\n" + usage},
        {{"out"}, "prospectra-batch: no game directory found; give one with --game DIR\n"},
        {{"--game", (top.path() / "none").string(), "out"},
         "prospectra-batch: no game directory " + (top.path() / "none").string() + "\n"},
    };
    for (const Case &c : cases) {
        const ChildResult result = run("prospectra-batch", c.args, top.path() / "work");
        EXPECT_EQ(result.status, 2) << c.err;
        EXPECT_EQ(result.err, c.err);
        EXPECT_FALSE(fs::exists(top.path() / "work" / "out")) << c.err;
    }
}

// Names of a map folder entry: what may become a map of the collection, and what could lead out of a folder.
// Every name the console program can look up is a map's; a name that would lead the look-up elsewhere is
// a map that fails, never one left out.
TEST(Batch, MapNamesOfEntries) {
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"Lava Run.tnt", "Lava Run", true},
        {"SHORE.TNT", "SHORE", true},
        {"Quote's \"<script>\".tnt", "Quote's \"<script>\"", true},
        {"Caf\xc3\xa9.tnt", "Caf\xc3\xa9", true},
        {".tnt", "", true},
        {"notes.txt", "", true},
        {"tab\there.tnt", "tab\there", true},
        {"two..dots.tnt", "two..dots", true},
        {"..hidden.tnt", "..hidden", true},
        {"...tnt", "..", true},
        {"..\\up.tnt", "..\\up", false},
        {"a/b.tnt", "a/b", false},
        {"Star*.tnt", "Star*", false},
        {"What?.tnt", "What?", false},
    };
    for (const auto &[entry, stem, usable] : cases) {
        EXPECT_EQ(prospectra::mapStemOfEntry(entry), stem) << entry;
        EXPECT_EQ(prospectra::unusableMapName(stem).empty(), usable) << entry;
    }
}

// The page shows the land as maps.json gives it: each map's water share, and of the metal patches survey
// its spots and the fairness by land of the fewest players listed, with the listed counts to filter by.
TEST(Batch, PageShowsTheLandOfMapsJson) {
    TempDir top;
    const fs::path game = top.path() / "game";
    prospectra::generateInstallation({game, 1, true});
    const ChildResult batch = run("prospectra-batch", {"--game", game.string(), "--quiet", "out"}, top.path());
    ASSERT_EQ(batch.status, 0) << batch.out << batch.err;

    // Per map name, the page's water, spots and fairness-by-land values and its player counts.
    std::map<QString, QStringList> shown;
    QXmlStreamReader xml(QByteArray::fromStdString(readFile(top.path() / "out" / "index.html")));
    QStringList headings, *row = nullptr;
    QString players;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("th")) {
            headings << xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == QLatin1String("tr") && attributes.hasAttribute(QLatin1String("data-map"))) {
            players = attributes.value(QLatin1String("data-players")).toString();
            row = nullptr;
        } else if (xml.name() == QLatin1String("td")) {
            const QString value = attributes.value(QLatin1String("data-value")).toString();
            if (!row) {
                row = &shown[value + QStringLiteral(".tnt")];
                *row << players;
            } else {
                *row << value;
            }
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    const qsizetype water = headings.indexOf(QStringLiteral("Water"));
    ASSERT_GT(water, 0);
    ASSERT_EQ(headings.mid(water), (QStringList{"Water", "Metal Patches spots", "Metal Patches fairness by land"}));

    const auto number = [](const QJsonValue &value) {
        return value.isDouble() ? QString::number(value.toDouble()) : QString();
    };
    int wet = 0;
    const QJsonArray maps = batch_testing::mapsJsonOf(top.path() / "out")["maps"].toArray();
    ASSERT_FALSE(maps.isEmpty());
    for (const QJsonValue &value : maps) {
        const QJsonObject map = value.toObject();
        SCOPED_TRACE(map["name"].toString().toStdString());
        QJsonObject patches;
        for (const QJsonValue &survey : map["surveys"].toArray())
            if (survey.toObject()["key"] == QStringLiteral("indestructible"))
                patches = survey.toObject();
        ASSERT_FALSE(patches.isEmpty());
        const QJsonArray counts = patches["players"].toArray();
        QStringList listed;
        for (const QJsonValue &count : counts)
            listed << QString::number(count.toObject()["count"].toInt());
        const QString fairness =
            number(counts.isEmpty() ? patches["fairnessByLand"] : counts.first().toObject()["fairnessByLand"]);
        const QString share = number(map["terrain"].toObject()["waterShare"]);
        wet += share != QStringLiteral("0");
        const QStringList expected = {listed.join(' '), share, QString::number(patches["spots"].toArray().size()),
                                      fairness};
        const QStringList &row = shown[map["name"].toString()];
        ASSERT_EQ(row.size(), water + 3);
        EXPECT_EQ((QStringList{row.first()} + row.mid(water)), expected);
    }
    EXPECT_GT(wet, 0);
}

// The demo's movement classes, several at once: each survey keeps the figures of the first class, member for
// member the console's line with that class, and lists every class's own figures by land in
// "landByClass", each as a run with that class alone gives them.
class BatchClasses : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_top = new TempDir;
        prospectra::generateInstallation({game(), 1, true});
    }
    static void TearDownTestSuite() {
        delete s_top;
        s_top = nullptr;
    }
    static fs::path game() { return s_top->path() / "game"; }
    // The batch with these classes into a folder of their own; its standard error.
    static std::string batchWith(const std::vector<std::string> &classes, const std::string &out) {
        std::vector<std::string> args = {"--game", game().string(), "--quiet"};
        for (const std::string &name : classes)
            args.insert(args.end(), {"--move-class", name});
        args.push_back(out);
        const ChildResult result = run("prospectra-batch", args, s_top->path() / "runs");
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        return result.err;
    }
    static std::string mapsJsonText(const std::string &out) { return readFile(s_top->path() / "runs" / out / "maps.json"); }
    static QJsonArray mapsOf(const std::string &out) {
        return batch_testing::mapsJsonOf(s_top->path() / "runs" / out)["maps"].toArray();
    }

    static inline TempDir *s_top = nullptr;
};

// A class's figures by land as a survey's plain fields give them, in the form of a "landByClass" entry.
QJsonObject plainByLand(const QJsonObject &survey) {
    QJsonArray starts, players;
    for (const QJsonValue &start : survey["starts"].toArray())
        starts.append(QJsonObject{{"number", start["number"]}, {"byLand", start["byLand"]}, {"island", start["island"]}});
    for (const QJsonValue &count : survey["players"].toArray()) {
        QJsonArray shares;
        for (const QJsonValue &start : count["starts"].toArray())
            shares.append(QJsonObject{{"number", start["number"]}, {"byLand", start["byLand"]}});
        players.append(QJsonObject{{"count", count["count"]}, {"fairnessByLand", count["fairnessByLand"]}, {"starts", shares}});
    }
    return {{"moveClass", survey["moveClass"]},
            {"starts", starts},
            {"fairnessByLand", survey["fairnessByLand"]},
            {"players", players}};
}

TEST_F(BatchClasses, EachClassAsItsOwnRunGivesIt) {
    const std::string noClass = "No movement class nosuch in gamedata\\moveinfo.tdf: reach by land counts every land cell\n";
    EXPECT_EQ(batchWith({"TANKHEAVY3", "nosuch", "KBOTDEMO1", "tankheavy3", "nosuch"}, "both"), noClass);
    batchWith({"TANKHEAVY3"}, "heavy");
    batchWith({"KBOTDEMO1"}, "walker");
    const QJsonArray both = mapsOf("both"), heavy = mapsOf("heavy"), walker = mapsOf("walker");
    ASSERT_EQ(both.size(), heavy.size());
    ASSERT_EQ(both.size(), walker.size());
    ASSERT_FALSE(both.isEmpty());
    bool classesDiffer = false;
    for (qsizetype m = 0; m < both.size(); ++m) {
        const QJsonObject map = both[m].toObject();
        SCOPED_TRACE(map["name"].toString().toStdString());
        // Without what the classes add, the map is that of the first class alone.
        QJsonObject terrain = map["terrain"].toObject();
        const QJsonArray islands = terrain.take("islandStartsByClass").toArray();
        EXPECT_EQ(terrain, heavy[m]["terrain"].toObject());
        EXPECT_EQ(islands, (QJsonArray{QJsonObject{{"moveClass", "TANKHEAVY3"}, {"islandStarts", heavy[m]["terrain"]["islandStarts"]}},
                                      QJsonObject{{"moveClass", "KBOTDEMO1"}, {"islandStarts", walker[m]["terrain"]["islandStarts"]}}}));
        const QJsonArray surveys = map["surveys"].toArray();
        ASSERT_EQ(surveys.size(), 4);
        for (qsizetype s = 0; s < surveys.size(); ++s) {
            QJsonObject survey = surveys[s].toObject();
            const QJsonArray classes = survey.take("landByClass").toArray();
            EXPECT_EQ(survey, heavy[m]["surveys"][s].toObject());
            ASSERT_EQ(classes.size(), 2);
            EXPECT_EQ(classes[0].toObject(), plainByLand(survey));
            EXPECT_EQ(classes[1].toObject(), plainByLand(walker[m]["surveys"][s].toObject()));
            classesDiffer = classesDiffer || classes[0]["starts"] != classes[1]["starts"];
        }
    }
    EXPECT_TRUE(classesDiffer) << "no map tells the two classes apart";

    // Each survey's object is the console's line with the first class, the classes' list after it.
    const std::vector<std::vector<std::string>> kinds = {
        {"-k", "reclaimable", "-v", "1", "-r", "metal"},
        {"-k", "indestructible", "-v", "1", "-r", "metal"},
        {"-k", "category", "-v", "steamvents"},
        {"-k", "reclaimable", "-v", "1", "-r", "energy"},
    };
    const std::string mapsText = mapsJsonText("both");
    const fs::path console = s_top->path() / "console";
    for (const std::vector<std::string> &kind : kinds) {
        std::vector<std::string> args = {"-m", "Lake Shore.tnt", "-o", "picture.tga", "--game", game().string(),
                                         "--totals", "lines.json", "--move-class", "TANKHEAVY3", "-n"};
        args.insert(args.end(), kind.begin(), kind.end());
        const ChildResult result = run("prospectra", args, console);
        EXPECT_EQ(result.status, 0) << result.out << result.err;
    }
    std::istringstream lines(readFile(console / "lines.json"));
    int found = 0;
    for (std::string line; std::getline(lines, line); ++found) {
        ASSERT_TRUE(line.ends_with("}")) << line;
        line.pop_back();
        EXPECT_NE(mapsText.find(line + ",\"landByClass\":[{\"moveClass\":\"TANKHEAVY3\",\"starts\":[{\"number\":1,\"byLand\":"),
                  std::string::npos)
            << line;
    }
    EXPECT_EQ(found, 4);
}

// With one class or none, nothing is added; a class named twice, or one not in the file, leaves maps.json
// as the run without it writes it.
TEST_F(BatchClasses, OneClassOrNoneWritesMapsJsonAsBefore) {
    const std::string noClass = "No movement class nosuch in gamedata\\moveinfo.tdf: reach by land counts every land cell\n";
    batchWith({}, "none");
    batchWith({"KBOTDEMO1"}, "one");
    EXPECT_EQ(mapsJsonText("one").find("ByClass"), std::string::npos);
    EXPECT_EQ(mapsJsonText("none").find("ByClass"), std::string::npos);
    EXPECT_NE(mapsJsonText("one"), mapsJsonText("none"));
    struct Case {
        std::vector<std::string> classes;
        std::string err;
        std::string sameAs;
    };
    const std::vector<Case> cases = {
        {{"KBOTDEMO1", "kbotdemo1"}, "", "one"},
        {{"nosuch", "KBOTDEMO1"}, noClass, "one"},
        {{"nosuch"}, noClass, "none"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.classes.front() + " ... like " + c.sameAs);
        const std::string folder = "case" + std::to_string(i);
        EXPECT_EQ(batchWith(c.classes, folder), c.err);
        EXPECT_TRUE(mapsJsonText(folder) == mapsJsonText(c.sameAs));
    }
}

} // namespace
