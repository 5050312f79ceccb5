// The four surveys of the front-end, run by the console program on a generated installation: every marker
// lies where the definitions put one, in its colour and strength, and nothing else is coloured.
#include "DemoSupport.h"
#include "tests/common/OwnHome.h"
#include "tests/common/TempDir.h"
#include "tagen/Installation.h"
#include "base/RegistryFile.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/PlainShares.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>


using namespace prospectra;

namespace {

using demo_test::readBytes;

struct Survey {
    std::string key, value, report, colour;
    std::array<bool, 3> channels; // red, green, blue
};

// The front-end's four survey kinds, in its order.
const std::array<Survey, 4> surveys{{
    {"reclaimable", "1", "metal", "red", {true, false, false}},
    {"indestructible", "1", "metal", "yellow", {true, true, false}},
    {"category", "steamvents", "", "blue", {false, false, true}},
    {"reclaimable", "1", "energy", "green", {false, true, false}},
}};

bool isNumber(const std::string &s)
{
    size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    const size_t digits = s.find_first_not_of("0123456789", i);
    if (digits == std::string::npos)
        return i < s.size();
    return s[digits] == '.' && digits + 1 < s.size() && s.find_first_not_of("0123456789", digits + 1) == std::string::npos;
}

// The weight each definition gets in one survey; later matching definitions replace earlier ones.
std::map<std::string, int> weights(const std::vector<prospectra::FeatureDefinition> &definitions, const Survey &survey)
{
    std::map<std::string, int> result;
    for (const auto &def : definitions) {
        const auto v = def.field(survey.key);
        if (!v || v->empty() || !(isNumber(*v) ? std::atof(v->c_str()) == std::atof(survey.value.c_str()) : *v == survey.value))
            continue;
        int weight = 1;
        if (!survey.report.empty()) {
            const auto r = def.field(survey.report);
            weight = r && isNumber(*r) ? int(std::atof(r->c_str())) : 0;
        }
        result[def.name] = weight;
    }
    return result;
}

// What the markers of all four surveys add to each channel of each pixel (red, green, blue).
std::vector<std::array<double, 3>> expectedMarkers(const prospectra::Installation &installation, const prospectra::InstalledMap &map)
{
    const int w = map.width, h = map.height;
    std::vector<std::array<double, 3>> added(size_t(w * h), {0, 0, 0});
    for (const auto &survey : surveys) {
        const auto weight = weights(installation.definitions, survey);
        std::vector<double> marks(size_t(w * h), 0);
        float largest = 0;
        for (size_t i = 0; i < marks.size(); ++i) {
            const uint16_t f = map.features.cells[i];
            if (f < map.features.names.size())
                if (auto it = weight.find(map.features.names[f]); it != weight.end())
                    largest = std::max(largest, float(marks[i] = it->second));
        }
        if (largest <= 0)
            continue;
        const float scale = 255.0f / largest;
        std::vector<double> spread(marks.size(), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int grey = int(scale * float(marks[size_t(y * w + x)])) & 255;
                if (grey == 0)
                    continue;
                // The marker: an 8 x 8 Gaussian blob of size 2, centred on its pixel (4, 4).
                for (int ky = 0; ky < 8; ++ky)
                    for (int kx = 0; kx < 8; ++kx) {
                        const int px = x + kx - 4, py = y + ky - 4;
                        if (px < 0 || py < 0 || px >= w || py >= h)
                            continue;
                        const int g = int(255 * std::exp(-((kx - 4) * (kx - 4) + (ky - 4) * (ky - 4)) / 4.0));
                        double &s = spread[size_t(py * w + px)];
                        s = std::min(255.0, s + g * grey / 255.0);
                    }
            }
        for (size_t i = 0; i < spread.size(); ++i)
            for (int c = 0; c < 3; ++c)
                if (survey.channels[size_t(c)])
                    added[i][size_t(c)] += spread[i] * 200 / 255;
    }
    return added;
}

// Runs a program in workDir in the home the test has set up; its output is appended to workDir/log.txt.
int run(const std::vector<std::string> &args, const std::filesystem::path &workDir)
{
    testing_support::ChildOptions options;
    options.workingDirectory = workDir.string();
    const testing_support::ChildResult result = testing_support::runChild(args, options);
    std::ofstream(workDir / "log.txt", std::ios::app | std::ios::binary) << result.out << result.err;
    return result.status;
}

// The picture as rows of (red, green, blue), top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::array<int, 3>> pixels;
};

std::optional<Picture> readTga(const std::filesystem::path &path)
{
    const auto bytes = readBytes(path);
    if (bytes.size() < 18 || bytes[2] != 2 || bytes[16] != 24)
        return std::nullopt;
    Picture p;
    p.width = bytes[12] | bytes[13] << 8;
    p.height = bytes[14] | bytes[15] << 8;
    if (bytes.size() < 18 + size_t(3 * p.width * p.height))
        return std::nullopt;
    p.pixels.resize(size_t(p.width * p.height));
    for (int row = 0; row < p.height; ++row) // stored bottom row first
        for (int x = 0; x < p.width; ++x) {
            const size_t at = 18 + 3 * size_t(row * p.width + x);
            p.pixels[size_t((p.height - 1 - row) * p.width + x)] = {bytes[at + 2], bytes[at + 1], bytes[at]};
        }
    return p;
}

TEST(DemoSurvey, FourSurveysMarkExactlyWhatTheDefinitionsSay)
{
    TempDir folder;
    const auto game = folder.path() / "game";
    const auto installation = prospectra::generateInstallation({game, 3, true});
    // The map that also lies loose, revised: the loose edition is the one surveyed.
    const auto map = std::find_if(installation.maps.begin(), installation.maps.end(),
                                  [](const auto &m) { return m.plan.name == "Frost Bite" && !m.shadowed; });
    ASSERT_NE(map, installation.maps.end());
    // The map must show what the archive order decides: a feature that the patch archive redefines and one
    // that the ignored archive would turn into a marker.
    const prospectra::FeatureCatalogue catalogue;
    for (const std::string archive : {"rev31.gp3", "extras.gp3"}) {
        bool onMap = false;
        for (const auto &file : catalogue.files())
            for (const auto &def : file.definitions)
                onMap = onMap || (file.archive == archive && std::count(map->features.names.begin(),
                                                                         map->features.names.end(), def.name) > 0);
        ASSERT_TRUE(onMap) << "no feature of " << archive << " on the map; pick another seed";
    }

    testing_support::OwnHome home(folder.path());
    std::filesystem::create_directories(home.registryFile().parent_path());
    std::ofstream(home.registryFile()) << prospectra::gameDirectoryRecord(game.string());
    const auto work = folder.path() / "work";
    std::filesystem::create_directories(work);
    const std::string program = std::string(PROSPECTRA_BIN_DIR) + "/prospectra";
    for (const auto &s : surveys) {
        std::vector<std::string> args{program, "-m", map->plan.name + ".tnt", "-o", map->plan.name + ".tga",
                                      "-k", s.key, "-v", s.value};
        if (!s.report.empty())
            args.insert(args.end(), {"-r", s.report});
        args.insert(args.end(), {"-c", s.colour, "-n"});
        EXPECT_EQ(run(args, work), 0) << s.colour;
        std::ofstream(work / "log.txt", std::ios::app) << "\n";
    }

    const auto picture = readTga(work / (map->plan.name + ".tga"));
    const auto log = readBytes(work / "log.txt");
    ASSERT_TRUE(picture.has_value()) << "no picture written; the runs said:\n" << std::string(log.begin(), log.end());
    ASSERT_EQ(picture->width, map->width);
    ASSERT_EQ(picture->height, map->height);
    const auto added = expectedMarkers(installation, *map);
    int marked = 0, bare = 0;
    for (size_t i = 0; i < added.size(); ++i) {
        const auto &seen = picture->pixels[i];
        const auto &expect = added[i];
        // The terrain is grey, so a channel that no marker reaches shows it; hidden bits move it by 1.
        std::optional<int> terrain;
        for (int c = 0; c < 3; ++c)
            if (expect[size_t(c)] == 0) {
                if (terrain)
                    ASSERT_LE(std::abs(seen[size_t(c)] - *terrain), 1) << "colour where no marker belongs, pixel " << i;
                else
                    terrain = seen[size_t(c)];
            }
        if (!terrain)
            continue; // all three channels marked: no grey left to compare against
        ASSERT_LE(*terrain, 101) << "terrain brighter than its level, pixel " << i;
        bool any = false;
        for (int c = 0; c < 3; ++c) {
            if (expect[size_t(c)] == 0)
                continue;
            any = any || expect[size_t(c)] >= 20;
            const double want = std::min(255.0, *terrain + expect[size_t(c)]);
            ASSERT_NEAR(seen[size_t(c)], want, 3.0) << "marker strength, pixel " << i << " channel " << c;
        }
        any ? ++marked : ++bare;
    }
    // Every kind of marker shows up on this map, over a fair part of it.
    EXPECT_GT(marked, 100);
    EXPECT_GT(bare, 100);
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(std::any_of(added.begin(), added.end(), [c](const auto &a) { return a[size_t(c)] >= 100; }));
}

// Every survey of every demo map: the totals line's counts, each start's share and the fairness equal a
// plain count over the map's cells with the weights the definitions give.
TEST(DemoSurvey, SharesOfEveryStartEqualAPlainCount)
{
    TempDir folder;
    const auto game = folder.path() / "game";
    const auto installation = prospectra::generateInstallation({game, 3, true});
    testing_support::OwnHome home(folder.path());
    std::filesystem::create_directories(home.registryFile().parent_path());
    std::ofstream(home.registryFile()) << prospectra::gameDirectoryRecord(game.string());
    const auto work = folder.path() / "work";
    std::filesystem::create_directories(work);
    const std::string program = std::string(PROSPECTRA_BIN_DIR) + "/prospectra";
    for (const auto &map : installation.maps) {
        if (map.shadowed)
            continue; // the loose edition of the same name is the one surveyed
        SCOPED_TRACE(map.plan.name);
        const auto totalsFile = work / (map.plan.name + ".json");
        for (const auto &s : surveys) {
            std::vector<std::string> args{program, "-m", map.plan.name + ".tnt", "-o", map.plan.name + ".tga",
                                          "-k", s.key, "-v", s.value, "-c", s.colour, "-n", "--totals",
                                          totalsFile.string()};
            if (!s.report.empty())
                args.insert(args.end(), {"-r", s.report});
            ASSERT_EQ(run(args, work), 0) << s.colour;
        }
        const auto bytes = readBytes(totalsFile);
        std::istringstream lines(std::string(bytes.begin(), bytes.end()));
        for (const auto &s : surveys) {
            SCOPED_TRACE(s.colour);
            std::string line;
            ASSERT_TRUE(std::getline(lines, line));
            const auto weight = weights(installation.definitions, s);
            std::vector<testing_support::WeightedCell> cells;
            int64_t counted = 0, total = 0; // a cell counts when its weight is above 0
            for (size_t i = 0; i < map.features.cells.size(); ++i) {
                const uint16_t f = map.features.cells[i];
                const auto it = f < map.features.names.size() ? weight.find(map.features.names[f]) : weight.end();
                if (it == weight.end())
                    continue;
                cells.push_back({int32_t(i % size_t(map.width)), int32_t(i / size_t(map.width)), it->second});
                counted += it->second > 0;
                total += it->second;
            }
            const std::string counts = "\"cells\":" + std::to_string(counted) + ",\"total\":" + std::to_string(total);
            const size_t at = line.find(counts);
            ASSERT_NE(at, std::string::npos) << line << "\nwanted " << counts;
            // The starts the generator wrote into the map's .ota, StartPos1 first: every demo map has them.
            std::vector<testing_support::PlainStart> starts;
            for (size_t n = 0; n < map.starts.size(); ++n)
                starts.push_back({int(n + 1), int32_t(map.starts[n].x), int32_t(map.starts[n].y)});
            ASSERT_GE(starts.size(), 2u);
            EXPECT_EQ(testing_support::startsOfLine(line).size(), starts.size()) << line;
            EXPECT_EQ(testing_support::straightLineFigures(line.substr(at + counts.size())),
                      testing_support::plainSharesJson(starts, cells));
        }
    }
}

// The demo's own palette is found in its archives, and a survey in colour shows its water blue and its land
// green, no channel above the terrain's level.
TEST(DemoSurvey, ColourSurveyShowsWaterAndLand)
{
    TempDir folder;
    const auto game = folder.path() / "game";
    prospectra::generateInstallation({game, 3, true});
    testing_support::OwnHome home(folder.path());
    std::filesystem::create_directories(home.registryFile().parent_path());
    std::ofstream(home.registryFile()) << prospectra::gameDirectoryRecord(game.string());
    const auto work = folder.path() / "work";
    std::filesystem::create_directories(work);
    const std::string program = std::string(PROSPECTRA_BIN_DIR) + "/prospectra";
    testing_support::ChildOptions options;
    options.workingDirectory = work.string();
    const auto result = testing_support::runChild(
        {program, "-m", "Lake Shore.tnt", "-o", "lake.tga", "-k", "nothing", "-v", "1", "-n", "--terrain", "colour"},
        options);
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(result.err, "");
    const auto picture = readTga(work / "lake.tga");
    ASSERT_TRUE(picture.has_value());
    int water = 0, land = 0;
    for (const auto &[red, green, blue] : picture->pixels) {
        ASSERT_LE(std::max({red, green, blue}), 101);
        water += blue > red + 20 && blue > green + 10;
        land += green > red && green > blue + 10;
    }
    // A lake over about half of the map, wooded shores around it.
    const int cells = picture->width * picture->height;
    EXPECT_GT(water, cells / 4);
    EXPECT_GT(land, cells / 5);
}

} // namespace
