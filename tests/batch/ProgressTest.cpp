// What the batch tells while it runs, in each of its three ways.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "batch/Progress.h"

using namespace prospectra;

namespace {

std::string told(Progress::Mode mode) {
    std::ostringstream out;
    Progress progress(out, mode, 3);
    progress.mapDone("Lava Run.tnt", "0001-Lava_Run.tga");
    progress.mapDone("Broken.tnt", "");
    progress.mapDone("Shore.tnt", "0003-Shore.tga");
    progress.finish();
    return out.str();
}

TEST(Progress, LinesForALogOneLineInPlaceForATerminalNothingWhenQuiet) {
    EXPECT_EQ(told(Progress::Mode::Lines), "[1/3] Lava Run.tnt -> 0001-Lava_Run.tga\n"
                                           "[2/3] Broken.tnt failed\n"
                                           "[3/3] Shore.tnt -> 0003-Shore.tga\n");
    EXPECT_EQ(told(Progress::Mode::Quiet), "");
    // Redrawn at most every tenth of a second, and always for the last map; one newline at the end.
    const std::string terminal = told(Progress::Mode::Terminal);
    EXPECT_TRUE(terminal.starts_with("\r")) << terminal;
    EXPECT_NE(terminal.find("\r3 of 3 maps, "), std::string::npos) << terminal;
    EXPECT_NE(terminal.find(" maps/s\n"), std::string::npos) << terminal;
    EXPECT_EQ(terminal.find("left"), std::string::npos) << terminal;
    EXPECT_EQ(std::count(terminal.begin(), terminal.end(), '\n'), 1);
}

} // namespace
