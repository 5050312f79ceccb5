// The console program end to end: small installations built here (definitions and maps in archives), the
// real program run as a child process, and the pixels of the pictures it writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "imaging/Image.h"
#include "imaging/KernelFactory.h"
#include "imaging/ProfileId.h"
#include "imaging/TGAFile.h"
#include "tests/common/Must.h"
#include "tests/common/Installation.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/MapBuilder.h"
#include "tests/console/RunProspectra.h"

using namespace prospectra;

namespace fs = std::filesystem;
using testing_support::ChildResult;

namespace {

constexpr int32_t kWidth = 96; // wide enough for a label of 12 characters
constexpr int32_t kHeight = 48;

using testing_support::PlacedFeature;

// A map whose left quarter is tile 0 (all palette index 40) and the rest tile 1 (all 200).
std::string buildMap(const std::vector<std::string> &names, const std::vector<PlacedFeature> &features) {
    TNTContents plan;
    plan.width = kWidth;
    plan.height = kHeight;
    plan.featureNames = names;
    for (const PlacedFeature &f : features)
        plan.place(f.x, f.y, f.number);
    plan.tileGraphics = {uniformTile(40), uniformTile(200)};
    testing_support::fillTiles(plan, [](int32_t tx, int32_t) { return tx < kWidth / 4 ? 0 : 1; });
    return testing_support::buildMap(plan);
}

const char *kDefinitions = "[Rock1]\r\n{\r\n\treclaimable=1;\r\n\tmetal=12;\r\n}\r\n"
                           "[Tree1]\r\n{\r\n\treclaimable=1;\r\n\tenergy=30;\r\n}\r\n"
                           "[Vent]\r\n{\r\n\tcategory=steamvents;\r\n\tgeothermal=1;\r\n}\r\n"
                           "[Patch]\r\n{\r\n\tindestructible=1;\r\n\tmetal=3;\r\n}\r\n"
                           "[Bush]\r\n{\r\n\tdescription=Just a bush;\r\n}\r\n";

// Feature cells, far from the label rows and from each other.
const PlacedFeature kRock{12, 30, 0}, kTree{70, 30, 1}, kVent{40, 36, 2}, kPatch{30, 40, 3}, kBush{60, 40, 4};

class SurveyRun : public testing::Test {
protected:
    void SetUp() override {
        const std::vector<std::string> names = {"Rock1", "Tree1", "Vent", "Patch", "Bush"};
        Installation::writeArchive(m_install.gameDir() + "/totala1.hpi",
                                   {{"features\\all worlds\\demo.tdf", kDefinitions},
                                    {"maps\\Twin Lakes.tnt", buildMap(names, {kRock, kTree, kVent, kPatch, kBush})},
                                    {"maps\\Other.tnt", buildMap(names, {})}});
    }

    ChildResult run(std::vector<std::string> args, const std::string &input = "") {
        return runProspectra(m_install, std::move(args), input);
    }

    std::string path(const std::string &name) const { return m_install.workDir() + "/" + name; }

    Installation m_install;
};

struct Picture {
    TGAFile file;
    ProfileId id;
    explicit Picture(const std::string &path) {
        EXPECT_TRUE(must(file.read(path))) << path;
        file.extractData(id.data(), ProfileId::kSize);
    }
    const Colour &at(int32_t x, int32_t y) const { return *file.pixel(x, y); }
    // How many pixels of rows y0..y0+7 have a channel pattern that `is` accepts.
    template <typename Test> int countInLine(int line, Test is) const {
        int count = 0;
        for (int32_t y = 8 * line; y < 8 * line + 8; ++y)
            for (int32_t x = 0; x < file.width(); ++x) count += is(at(x, y)) ? 1 : 0;
        return count;
    }
};

bool whiteish(const Colour &c) { return c.red > 100 && c.green > 100 && c.blue > 100; }
bool reddish(const Colour &c) { return c.red > c.green + 40 && c.red > c.blue + 40; }
bool blueish(const Colour &c) { return c.blue > c.red + 40 && c.blue > c.green + 40; }

const std::vector<std::string> kReclaimMetal = {"-k", "reclaimable", "-v", "1", "-r", "metal", "-c", "red"};

TEST_F(SurveyRun, FreshPictureHasGreyTerrainMarkersLabelsAndIdentifier) {
    std::vector<std::string> args = {"-m", "Twin Lakes.tnt", "-o", "out.tga"};
    args.insert(args.end(), kReclaimMetal.begin(), kReclaimMetal.end());
    const ChildResult result = run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find("Loading features ...\n\tTotal features examined: 5\n"
                              "\tFeatures with reclaimable=1: 2\nLoading map ...\nAnalysing map ...\n"
                              "Processing images ...\nWriting .TGA image file ...\n"),
              std::string::npos)
        << result.out;

    Picture picture(path("out.tga"));
    ASSERT_EQ(picture.file.width(), kWidth);
    ASSERT_EQ(picture.file.height(), kHeight);
    // Terrain: the brightest level (200) scaled to alpha 100, the other in proportion.
    EXPECT_EQ(picture.at(5, 44).red, 20);
    EXPECT_EQ(picture.at(5, 44).green, 20);
    EXPECT_EQ(picture.at(90, 20).blue, 100);
    // The rock (reclaimable, metal 12) is red; the tree (reclaimable, energy only) weighs 0 and stays grey.
    const Colour rock = picture.at(kRock.x, kRock.y);
    EXPECT_GT(rock.red, 200);
    EXPECT_EQ(rock.green, 20);
    EXPECT_EQ(rock.blue, 20);
    EXPECT_EQ(picture.at(kTree.x, kTree.y).red, 100);
    EXPECT_EQ(picture.at(kVent.x, kVent.y).red, 20);
    // Line 0: the map name in white; line 1: "metal: reclaimable=1" in red.
    EXPECT_GT(picture.countInLine(0, whiteish), 20);
    EXPECT_EQ(picture.countInLine(0, reddish), 0);
    EXPECT_GT(picture.countInLine(1, reddish), 20);
    EXPECT_EQ(picture.id.magic(), ProfileId::kMagic);
    EXPECT_EQ(picture.id.lineCount(), 2);
    EXPECT_TRUE(picture.id.isProfileOf("Twin Lakes.tnt"));
    EXPECT_EQ(m_install.tempFilesLeft(), std::vector<std::string>{});
}

TEST_F(SurveyRun, ContinuedPictureKeepsTerrainAndAddsItsLabelBelow) {
    std::vector<std::string> first = {"-m", "Twin Lakes.tnt", "-o", "out.tga"};
    first.insert(first.end(), kReclaimMetal.begin(), kReclaimMetal.end());
    ASSERT_EQ(run(first).status, 0);
    Picture before(path("out.tga"));

    // A different alpha must not matter: the terrain of a continued picture is neither redrawn nor rescaled.
    const ChildResult result =
        run({"-m", "Twin Lakes.tnt", "-o", "out.tga", "-k", "category", "-v", "steamvents", "-c", "blue", "-a", "250"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.find("Overwrite"), std::string::npos);

    Picture after(path("out.tga"));
    EXPECT_EQ(after.id.lineCount(), 3);
    EXPECT_GT(after.countInLine(2, blueish), 20);
    EXPECT_EQ(before.countInLine(2, blueish), 0);
    EXPECT_GT(after.at(kVent.x, kVent.y).blue, 200);
    EXPECT_GT(after.at(kRock.x, kRock.y).red, 200);
    EXPECT_EQ(after.at(5, 44).red, before.at(5, 44).red);
    EXPECT_EQ(after.at(90, 44).green, before.at(90, 44).green);
}

// A picture that holds this map's identifier is continued whatever its size (another map sharing the
// first nine bytes of the name, a picture cropped or enlarged elsewhere): its pixels, size and line count
// are kept, the markers are made at the map's size and added where they overlap, and the label goes to
// its line even when that line lies below or above the picture. The expected file is drawn here with the
// picture operations one by one: the markers stamped on a copy, then blended.
TEST_F(SurveyRun, ContinuedPictureOfAnotherSizeKeepsItsSizeAndGetsTheOverlappingMarkers) {
    struct Case {
        const char *what;
        int32_t width, height;
        uint8_t lineCount;
    };
    // The rock's marker covers columns 8 to 15 and rows 26 to 33, so 14 and 30 cut through it.
    const Case cases[] = {
        {"wider", 130, kHeight, 2},
        {"narrower, through the marker", 14, kHeight, 2},
        {"taller", kWidth, 70, 2},
        {"shorter, through the marker", kWidth, 30, 2},
        {"smaller both ways", 14, 30, 2},
        {"larger both ways", 120, 60, 3},
        {"line 127, near the bottom of a tall picture", 40, 1030, 127},
        {"line 128, far above the picture", kWidth, kHeight, 128},
        {"line 255, just above the picture", kWidth, kHeight, 255},
    };
    const std::string label = "metal: reclaimable=1";
    const Colour red = rgb(255, 0, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TGAFile start;
        start.overwriteAll = true;
        start.resize(c.width, c.height);
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x)
                start.setPixel(x, y, rgb(float((x * 7 + y) % 256), float((y * 5) % 256), float((x + 3 * y) % 256)));
        ProfileId startId;
        startId.setLineCount(c.lineCount);
        startId.setMapName("Twin LakeX"); // agrees with the map's name in the nine bytes kept
        start.embedData(startId.data(), ProfileId::kSize);
        must(start.write(path("out.tga")));

        TGAFile expected;
        expected.overwriteAll = true;
        ASSERT_TRUE(must(expected.read(path("out.tga"))));
        ProfileId id;
        expected.extractData(id.data(), ProfileId::kSize);
        id.setMapName("Twin Lakes.tnt");
        Image markers;
        markers.resize(kWidth, kHeight);
        markers.setValue(kRock.x, kRock.y, 12); // metal 12
        markers.setValue(kTree.x, kTree.y, 0);  // reclaimable, but carries no metal
        markers.valuesToGrey(255);
        KernelFactory kernels;
        markers.stamp(*kernels.create(2, 2, red, 0));
        expected.blend(markers, 0, 0, rgb(255, 255, 255), rgb(200, 200, 200));
        expected.drawText(label.c_str(), 0, id.labelY(), red);
        id.nextLine();
        expected.embedData(id.data(), ProfileId::kSize);
        must(expected.write(path("expected.tga")));

        std::vector<std::string> args = {"-m", "Twin Lakes.tnt", "-o", "out.tga", "-s", "2", "-b", "200"};
        args.insert(args.end(), kReclaimMetal.begin(), kReclaimMetal.end());
        const ChildResult result = run(args);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out.find("Overwrite"), std::string::npos);

        EXPECT_EQ(Installation::readFile(path("out.tga")), Installation::readFile(path("expected.tga")));
        Picture after(path("out.tga"));
        EXPECT_EQ(after.file.width(), c.width);
        EXPECT_EQ(after.file.height(), c.height);
        EXPECT_EQ(after.id.lineCount(), uint8_t(c.lineCount + 1));
        if (kRock.x < c.width && kRock.y < c.height) {
            EXPECT_EQ(after.at(kRock.x, kRock.y).red, 255);
        }
    }
}

TEST_F(SurveyRun, PictureOfAnotherMapIsReplacedOnlyWithConsent) {
    std::vector<std::string> first = {"-m", "Twin Lakes.tnt", "-o", "out.tga"};
    first.insert(first.end(), kReclaimMetal.begin(), kReclaimMetal.end());
    ASSERT_EQ(run(first).status, 0);
    const std::string original = Installation::readFile(path("out.tga"));
    const std::vector<std::string> other = {"-m", "Other.tnt", "-o", "out.tga", "-k", "metal"};
    const std::string warning = "Warning: out.tga is not a profile of Other.tnt\n";

    struct Answer {
        std::string input;
        bool yesSwitch;
        bool replaced;
        bool asked;
    };
    for (const Answer &answer : {Answer{"n\n", false, false, true}, Answer{"", false, false, true},
                                 Answer{"y\n", false, true, true}, Answer{"", true, true, false}}) {
        SCOPED_TRACE("input [" + answer.input + "], -y " + std::to_string(answer.yesSwitch));
        Installation::writeFile(path("out.tga"), original);
        std::vector<std::string> args = other;
        if (answer.yesSwitch) args.push_back("-y");
        const ChildResult result = run(args, answer.input);
        EXPECT_EQ(result.err, warning);
        EXPECT_EQ(result.out.find("Overwrite") != std::string::npos, answer.asked) << result.out;
        EXPECT_EQ(result.out.find("Aborted.\n") != std::string::npos, !answer.replaced) << result.out;
        const std::string now = Installation::readFile(path("out.tga"));
        if (answer.replaced) {
            Picture picture(path("out.tga"));
            EXPECT_TRUE(picture.id.isProfileOf("Other.tnt"));
            EXPECT_EQ(picture.id.lineCount(), 2);
        } else {
            EXPECT_EQ(now, original);
        }
    }
}

TEST_F(SurveyRun, FailuresLeaveTheExistingPictureAlone) {
    Installation::writeFile(path("out.tga"), "not even a picture, but somebody's file");
    const ChildResult missing = run({"-m", "Nowhere.tnt", "-o", "out.tga", "-k", "metal"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "Unable to open map file: Nowhere.tnt\n");
    EXPECT_EQ(Installation::readFile(path("out.tga")), "not even a picture, but somebody's file");

    // One definition file that fails to parse stops the run before the map is read.
    Installation::writeArchive(m_install.gameDir() + "/zz.ufo", {{"features\\broken.tdf", "[Broken]\n{\n\tmetal=1;\n"}});
    std::vector<std::string> args = {"-m", "Twin Lakes.tnt", "-o", "out.tga"};
    args.insert(args.end(), kReclaimMetal.begin(), kReclaimMetal.end());
    const ChildResult broken = run(args);
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.err.find("features\\broken.tdf: Parse failure\n"), std::string::npos) << broken.err;
    EXPECT_EQ(broken.out.find("Loading map ..."), std::string::npos);
    EXPECT_EQ(Installation::readFile(path("out.tga")), "not even a picture, but somebody's file");
    EXPECT_EQ(m_install.tempFilesLeft(), std::vector<std::string>{});
}

// What a script learns from the exit status alone: whether the picture was written, and if not, why.
TEST_F(SurveyRun, ExitStatusTellsWhatHappened) {
    std::vector<std::string> first = {"-m", "Twin Lakes.tnt", "-o", "out.tga"};
    first.insert(first.end(), kReclaimMetal.begin(), kReclaimMetal.end());
    ASSERT_EQ(run(first).status, 0);
    const std::string ofTwinLakes = Installation::readFile(path("out.tga"));
    const std::vector<std::string> other = {"-m", "Other.tnt", "-o", "out.tga", "-k", "metal"};
    auto with = [](std::vector<std::string> args, const std::vector<std::string> &more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };

    struct Case {
        const char *name;
        std::vector<std::string> args;
        std::string input;
        int status;
        bool written; // out.tga now holds a picture of Other.tnt
        bool existing = true; // out.tga holds a picture of another map before
    };
    const Case cases[] = {
        {"written", other, "", 0, true, false},
        {"overwrite accepted", other, "y\n", 0, true},
        {"overwrite with -y", with(other, {"-y"}), "", 0, true},
        {"a short option at the end goes without its argument", with(other, {"-y", "-s"}), "", 0, true},
        {"help", {"--help"}, "", 0, false},
        {"overwrite declined", other, "n\n", 3, false},
        {"overwrite unanswered", other, "", 3, false},
        {"usage error", with(other, {"-x"}), "", 1, false},
        {"--totals without its file", with(other, {"--totals"}), "", 1, false},
        {"--game without its directory", with(other, {"--game"}), "", 1, false},
        {"map missing", {"-m", "Nowhere.tnt", "-o", "out.tga", "-k", "metal"}, "", 2, false},
        {"totals file not writable", with(other, {"-y", "--totals", "no/such/folder/t.json"}), "", 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.existing)
            Installation::writeFile(path("out.tga"), ofTwinLakes);
        else
            fs::remove(path("out.tga"));
        const ChildResult result = run(c.args, c.input);
        EXPECT_EQ(result.status, c.status) << result.out << result.err;
        EXPECT_EQ(fs::exists(path("out.tga")) && Picture(path("out.tga")).id.isProfileOf("Other.tnt"), c.written);
    }
}

// --game names the game directory of this run: its archives give the definitions and the map, and the
// recorded one plays no part; the current directory stays the first place a map is looked for.
TEST_F(SurveyRun, GameDirectoryOfTheCommandLineReplacesTheRecordedOne) {
    const std::string elsewhere = m_install.top() + "/other game 'dir'";
    fs::create_directories(elsewhere);
    Installation::writeArchive(elsewhere + "/totala1.hpi",
                               {{"features\\demo.tdf", kDefinitions},
                                {"maps\\Far Away.tnt", buildMap({"Rock1"}, {kRock})}});
    const std::vector<std::string> farAway = {"-m", "Far Away.tnt", "-o", "far.tga", "-k", "reclaimable", "-v", "1"};
    auto with = [](std::vector<std::string> args, const std::vector<std::string> &more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    struct Case {
        const char *name;
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {"the map of the named directory", with(farAway, {"--game", elsewhere}), 0, ""},
        {"given first", with({"--game", elsewhere}, farAway), 0, ""},
        {"not in the recorded directory", farAway, 2, "Unable to open map file: Far Away.tnt\n"},
        {"the recorded directory's map is not found",
         {"-m", "Twin Lakes.tnt", "-o", "far.tga", "-k", "metal", "--game", elsewhere}, 2,
         "Unable to open map file: Twin Lakes.tnt\n"},
        {"a directory that does not exist has no archives",
         with(farAway, {"--game", m_install.top() + "/nowhere"}), 2, "Unable to open map file: Far Away.tnt\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path("far.tga"));
        const ChildResult result = run(c.args);
        EXPECT_EQ(result.status, c.status) << result.out << result.err;
        EXPECT_EQ(fs::exists(path("far.tga")), c.status == 0);
        EXPECT_EQ(result.err, c.err);
    }
    // The definitions come from the named directory alone: one examined, the rock marker of weight 1.
    const ChildResult counted = run(with(farAway, {"--game", elsewhere, "-r", "metal"}));
    EXPECT_NE(counted.out.find("\tTotal features examined: 5\n"), std::string::npos) << counted.out;
    EXPECT_NE(counted.out.find("\tFeatures with reclaimable=1: 2\n"), std::string::npos) << counted.out;
    EXPECT_TRUE(Picture(path("far.tga")).id.isProfileOf("Far Away.tnt"));
}

std::vector<std::string> linesOf(const std::string &text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// With debug on, every file's warnings about forgotten semicolons come under that file's own line, as when
// the files are read one after the other.
TEST_F(SurveyRun, DebugOutputFollowsTheLoadingOrder) {
    const std::string g = m_install.gameDir();
    Installation::writeArchive(g + "/a.ufo", {{"features\\one.tdf", "[One]\n{\n\treclaimable=1\n\tmetal=4\n}\n"},
                                              {"features\\sub\\two.tdf", "[Two]\r\n{\r\n\tmetal=2\r\n}\r\n"},
                                              {"features\\three.tdf", "[Three]\n{\n\tmetal=3;\n}\n"}});
    Installation::writeArchive(g + "/b.hpi", {{"features\\four.tdf", "[Four]\n{\n\treclaimable=1;\n\tmetal=9 // note\n}\n"}});
    Installation::writeArchive(g + "/rev31.gp3", {{"features\\five.tdf", "[Five]\n{\n\tmetal=5\n}"},
                                                  {"features\\six.tdf", "[Six]\n{\n\tcategory=rocks\n}\n"}});

    std::vector<std::string> args = {"-m", "Twin Lakes.tnt", "-o", "out.tga", "-d"};
    args.insert(args.end(), kReclaimMetal.begin(), kReclaimMetal.end());
    const ChildResult result = run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string warning = "Lexer warning: missing semicolon";
    const std::vector<std::string> expected = {
        "Prospectra v1.1.1 by the Prospectra developers",
        "Surveys Total Annihilation maps for metal, energy and steam vents",
        "Loading features ...",
        "Examining archive " + g + "\\a.ufo",
        "Loading Features from features\\one.tdf",
        warning,
        warning,
        "Loading Features from features\\sub\\two.tdf",
        warning,
        "Loading Features from features\\three.tdf",
        "Examining archive " + g + "\\b.hpi",
        "Loading Features from features\\four.tdf",
        warning,
        "Examining archive " + g + "\\totala1.hpi",
        "Loading Features from features\\all worlds\\demo.tdf",
        "Examining archive " + g + "\\rev31.gp3",
        "Loading Features from features\\five.tdf",
        warning,
        "Loading Features from features\\six.tdf",
        warning,
        "\tTotal features examined: 11",
        "\tFeatures with reclaimable=1: 4",
        "Loading map ...",
        "Analysing map ...",
        "Processing images ...",
        "Writing .TGA image file ...",
    };
    EXPECT_EQ(linesOf(result.out), expected);
}

// A definition's syntax error: its line on standard error, then the file's failure, which ends the run; in
// debug mode the supplied semicolons of the file come before, on standard output.
TEST_F(SurveyRun, DefinitionSyntaxErrorIsToldBeforeTheFileFails) {
    const std::string g = m_install.gameDir();
    Installation::writeArchive(g + "/a.ufo", {{"features\\bad.tdf", "[A]\n{\n\tmetal=1\n\treclaimable=1\n}\n[B]\n{\nx = y }\n"}});
    for (const bool debug : {false, true}) {
        std::vector<std::string> args = {"-m", "Twin Lakes.tnt", "-o", "out.tga"};
        if (debug)
            args.push_back("-d");
        args.insert(args.end(), kReclaimMetal.begin(), kReclaimMetal.end());
        const ChildResult result = run(args);
        EXPECT_EQ(result.status, 2) << debug;
        EXPECT_EQ(result.err, "8: parse error at token '}'\nfeatures\\bad.tdf: Parse failure\n") << debug;
        std::vector<std::string> expected = {
            "Prospectra v1.1.1 by the Prospectra developers",
            "Surveys Total Annihilation maps for metal, energy and steam vents",
            "Loading features ...",
        };
        if (debug)
            expected.insert(expected.end(), {"Examining archive " + g + "\\a.ufo", "Loading Features from features\\bad.tdf",
                                              "Lexer warning: missing semicolon", "Lexer warning: missing semicolon"});
        EXPECT_EQ(linesOf(result.out), expected) << debug;
    }
}

TEST_F(SurveyRun, MapTooWideForAPictureFileIsRefusedBeforeDrawing) {
    TNTContents plan;
    plan.width = 70000; // the picture file stores width and height in 16 bits
    plan.height = 2;
    plan.tileGraphics = {uniformTile(9)};
    Installation::writeArchive(m_install.gameDir() + "/wide.ufo", {{"maps\\Wide.tnt", testing_support::buildMap(plan)}});
    const ChildResult result = run({"-m", "Wide.tnt", "-o", "wide.tga", "-k", "metal"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "Wide.tnt: Map of 70000 x 2 cells is too large for a picture (at most 65535 x 65535)\n");
    EXPECT_EQ(result.out.find("Analysing map"), std::string::npos);
    EXPECT_FALSE(fs::exists(path("wide.tga")));
}

TEST_F(SurveyRun, TheFourSurveysOfTheFrontEndShareOnePicture) {
    const std::vector<std::vector<std::string>> surveys = {
        {"-k", "reclaimable", "-v", "1", "-r", "metal", "-c", "red", "-n", "-b", "20000"},
        {"-k", "indestructible", "-v", "1", "-r", "metal", "-c", "yellow", "-n"},
        {"-k", "category", "-v", "steamvents", "-c", "blue", "-n"},
        {"-k", "reclaimable", "-v", "1", "-r", "energy", "-c", "green", "-n"},
    };
    for (const auto &survey : surveys) {
        std::vector<std::string> args = {"-m", "Twin Lakes.tnt", "-o", "Twin Lakes.tga"};
        args.insert(args.end(), survey.begin(), survey.end());
        const ChildResult result = run(args);
        ASSERT_EQ(result.status, 0) << result.err;
        ASSERT_EQ(result.err, "");
    }
    Picture picture(path("Twin Lakes.tga"));
    EXPECT_EQ(picture.id.lineCount(), 0); // -n: no labels at all
    const Colour rock = picture.at(kRock.x, kRock.y), patch = picture.at(kPatch.x, kPatch.y),
                 vent = picture.at(kVent.x, kVent.y), tree = picture.at(kTree.x, kTree.y),
                 bush = picture.at(kBush.x, kBush.y);
    EXPECT_EQ(rock.red, 255); // beta 20000 saturates
    EXPECT_EQ(rock.green, 20);
    EXPECT_GT(patch.red, 200);
    EXPECT_GT(patch.green, 200);
    EXPECT_EQ(patch.blue, 20);
    EXPECT_GT(vent.blue, 200);
    EXPECT_EQ(vent.red, 20);
    EXPECT_GT(tree.green, 200);
    EXPECT_EQ(tree.red, 100);
    EXPECT_EQ(tree.blue, 100);
    // A feature that no survey selects, and plain terrain, keep their grey.
    EXPECT_EQ(bush.red, 100);
    EXPECT_EQ(bush.green, 100);
    EXPECT_EQ(bush.blue, 100);
    EXPECT_EQ(picture.countInLine(0, whiteish), 0);
}

} // namespace

// A map that an archive lists but whose data cannot be read is reported as damaged, in a second line after
// the usual one, and no picture is written.
TEST_F(SurveyRun, MapWithDamagedDataIsNamedDamaged) {
    const std::string archive = m_install.gameDir() + "/cut.hpi";
    Installation::writeArchive(archive, {{"maps\\Cut.tnt", buildMap({"Rock1"}, {kRock})}});
    // Whole in its listing, cut short in its data: a few bytes past the directory block, whose end the
    // header's third field gives.
    const std::string whole = Installation::readFile(archive);
    const auto byte = [&](size_t at) { return uint32_t(static_cast<unsigned char>(whole[at])); };
    const uint32_t directoryEnd = byte(8) | byte(9) << 8 | byte(10) << 16 | byte(11) << 24;
    ASSERT_LT(directoryEnd + 8, whole.size());
    Installation::writeFile(archive, whole.substr(0, directoryEnd + 8));

    const ChildResult result = run({"-m", "cut.TNT", "-o", "out.tga", "-k", "metal"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "Unable to open map file: cut.TNT\nThe map is in " + m_install.gameDir() +
                              "\\cut.hpi, but its data there is damaged\n");
    EXPECT_FALSE(fs::exists(path("out.tga")));
}

// A definition file whose comment line and value run to 70 KiB is read like any other: the run goes on, its
// definition counts, and the picture is written.
TEST_F(SurveyRun, DefinitionFileWithLongLinesIsRead) {
    const std::string longText(70 * 1024, 'x');
    Installation::writeArchive(m_install.gameDir() + "/long.ufo",
                               {{"features\\long.tdf", "//" + longText + "\n[Long]\r\n{\r\n\tdescription=" + longText +
                                                           ";\r\n\treclaimable=1;\r\n\tmetal=7;\r\n}\r\n"}});
    std::vector<std::string> args = {"-m", "Twin Lakes.tnt", "-o", "out.tga"};
    args.insert(args.end(), kReclaimMetal.begin(), kReclaimMetal.end());
    const ChildResult result = run(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find("\tFeatures with reclaimable=1: 3\n"), std::string::npos) << result.out;
    EXPECT_TRUE(fs::exists(path("out.tga")));
}
