// The register of temporary files, as the stop-signal handler sees it: every file still registered when
// a stop signal comes is gone, however many were registered and released before.
#include "gamefiles/TempFiles.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void writeTracked(const std::string &name) {
    std::ofstream(tempfiles::track(name)) << name;
}

TEST(TempFilesOnStopSignal, EveryLiveFileIsGoneAndNothingElse) {
    TempDir dir;
    const fs::path formerDirectory = fs::current_path();
    fs::current_path(dir.path());
    std::ofstream("unrelated.txt") << "kept";

    testing::FLAGS_gtest_death_test_style = "fast";
    auto registerThenStop = [] {
        // Far more files come and go than the register has room for at once.
        for (int i = 0; i < 500; ++i) {
            writeTracked("passing" + std::to_string(i));
            tempfiles::release(fs::absolute("passing" + std::to_string(i)).string());
        }
        for (int i = 0; i < 5; ++i)
            writeTracked("live" + std::to_string(i));
        tempfiles::release(fs::absolute("live1").string());
        writeTracked("live1"); // registered again after its release
        if (tempfiles::liveCount() != 5)
            std::_Exit(2);
        raise(SIGTERM);
    };
    EXPECT_EXIT(registerThenStop(), testing::KilledBySignal(SIGTERM), "");

    std::vector<std::string> left;
    for (const auto &entry : fs::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"unrelated.txt"});
    fs::current_path(formerDirectory);
}

} // namespace
