// hpitool pack stopped from outside at random moments: the archive is always the old one or the new one,
// whole, and nothing is left beside it.
#include "tests/common/ByteFiles.h"
#include "tests/common/InterruptedRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Text that compresses about as well as game data: words drawn at random from a small vocabulary.
std::vector<uint8_t> wordSoup(std::mt19937 &random, size_t size)
{
    static const char *const kWords[] = {"metal ", "energy ", "reclaimable=1; ", "[Rock] ", "{\r\n", "}\r\n",
                                         "footprintx=2; ", "description=Tree; ", "damage=40; "};
    std::string text;
    while (text.size() < size)
        text += kWords[random() % std::size(kWords)];
    return {text.begin(), text.end()};
}

TEST(InterruptedPack, LeavesTheOldArchiveOrTheNewOneAndNothingElse)
{
    TempDir dir;
    const fs::path source = dir.path() / "source", output = dir.path() / "output";
    fs::create_directories(source / "features" / "all worlds");
    fs::create_directories(output);
    std::mt19937 content(26);
    for (int n = 0; n < 4; ++n)
        writeBytes((source / "features" / "all worlds" / ("part" + std::to_string(n) + ".tdf")).string(),
                   wordSoup(content, 400000));

    const std::string archive = (output / "out.hpi").string();
    const std::vector<std::string> argv = {std::string(PROSPECTRA_BIN_DIR) + "/hpitool", "pack", source.string(),
                                           archive};
    testing_support::checkInterruptedRuns(argv, dir.path().string(), archive, "old");
}

} // namespace
