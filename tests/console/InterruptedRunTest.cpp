// Runs of the console program stopped from outside at random moments: the picture in the working folder
// is always the old one or the new one, whole, and nothing is left beside it. Leftovers of an earlier
// crash never stop a later run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/Installation.h"
#include "tests/common/InterruptedRun.h"
#include "tests/common/MapBuilder.h"
#include "tests/console/RunProspectra.h"

using namespace prospectra;

namespace fs = std::filesystem;

namespace {

// Large enough that writing the picture (3 MiB) takes a fair share of a run.
constexpr int32_t kSide = 1024;

std::string buildMap() {
    TNTContents plan;
    plan.width = kSide;
    plan.height = kSide;
    plan.featureNames = {"Rock1"};
    for (int32_t k = 0; k < 64; ++k)
        plan.place((k * 97) % kSide, (k * 41) % kSide, 0);
    plan.tileGraphics = {uniformTile(40), uniformTile(200)};
    testing_support::fillTiles(plan, [](int32_t tx, int32_t ty) { return (tx / 8 + ty / 8) % 2; });
    return testing_support::buildMap(plan);
}

std::vector<std::string> namesIn(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class InterruptedRun : public testing::Test {
protected:
    void SetUp() override {
        Installation::writeArchive(m_install.gameDir() + "/totala1.hpi",
                                   {{"features\\all worlds\\demo.tdf", "[Rock1]\r\n{\r\n\tmetal=12;\r\n}\r\n"},
                                    {"maps\\Big.tnt", buildMap()}});
    }

    std::string picture() const { return m_install.workDir() + "/out.tga"; }

    Installation m_install;
};

const std::vector<std::string> kFirst = {"-m", "Big.tnt", "-o", "out.tga", "-k", "metal", "-c", "red"};
const std::vector<std::string> kSecond = {"-m", "Big.tnt", "-o", "out.tga", "-k", "metal", "-c", "blue"};

TEST_F(InterruptedRun, LeavesTheOldPictureOrTheNewOneAndNothingElse) {
    ASSERT_EQ(runProspectra(m_install, kFirst).status, 0);
    const std::string before = Installation::readFile(picture());
    std::vector<std::string> argv = kSecond;
    argv.insert(argv.begin(), std::string(PROSPECTRA_BIN_DIR) + "/prospectra");
    testing_support::checkInterruptedRuns(argv, m_install.workDir(), picture(), before);
}

TEST_F(InterruptedRun, LeftoversOfEarlierRunsNeverStopALaterOne) {
    // What a crash of an earlier kind of writer could leave: numbered and random names beside the picture.
    for (int n = 0; n < 100; ++n)
        Installation::writeFile(picture() + ".tmp" + std::to_string(n), "partial");
    Installation::writeFile(picture() + ".Q7x2kLm9Zp.part", "partial");
    const auto result = runProspectra(m_install, kFirst);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(namesIn(m_install.workDir()).size(), 102u);
}

} // namespace
