// hpitool pack stopped from outside at random moments: the archive is always the old one or the new one,
// whole, and nothing is left beside it.
#include "TempDir.h"
#include "tests/common/InterruptedRun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Packs the same folder again and again with hpitool, interrupts each run at a random moment and
// looks at what the output folder then holds. One complete run comes first: it gives the reference
// bytes of the new archive and the running time from which the interrupts are drawn. Each round
// then restores the old archive, interrupts a pack over it, and accepts only the old bytes or the
// reference bytes.
std::vector<std::string> namesIn(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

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
    // The fixed seed keeps the packed content the same from one test run to the next, so only the
    // interrupts vary.
    std::mt19937 content(26);
    for (int n = 0; n < 4; ++n)
        writeBytes((source / "features" / "all worlds" / ("part" + std::to_string(n) + ".tdf")).string(),
                   wordSoup(content, 400000));

    const std::string archive = (output / "out.hpi").string();
    const std::vector<std::string> argv = {std::string(PROSPECTRA_BIN_DIR) + "/hpitool", "pack", source.string(),
                                           archive};
    const std::vector<uint8_t> before = {'o', 'l', 'd'};
    writeBytes(archive, before);
    const auto wholeRun = testing_support::wholeRunTime(argv, dir.path().string());
    const std::vector<uint8_t> after = readBytes(archive);
    // Without this check a pack that did nothing would leave the 3 old bytes as the reference, and
    // the rounds below would prove nothing.
    ASSERT_GT(after.size(), 1000u);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int run = 0; run < 50; ++run) {
        const auto interrupt = testing_support::randomInterrupt(random, wholeRun);
        SCOPED_TRACE("run " + std::to_string(run) + ", signal " + std::to_string(interrupt.signal) + " after " +
                     std::to_string(interrupt.after.count()) + " us");
        // An earlier round may have finished its pack, so the old bytes are put back before each
        // run.
        writeBytes(archive, before);
        testing_support::runInterrupted(argv, dir.path().string(), interrupt);
        ASSERT_EQ(namesIn(output), std::vector<std::string>{"out.hpi"});
        const std::vector<uint8_t> now = readBytes(archive);
        // Comparing with one reference works only because packing the same folder gives the same
        // bytes each time.
        ASSERT_TRUE(now == before || now == after) << "an archive of " << now.size() << " bytes";
    }
}

} // namespace
