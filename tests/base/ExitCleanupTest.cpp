// The register of files removed at exit, as the stop-signal handler sees it: every file still registered
// when a stop signal comes is gone, however many were registered and released before.
#include "base/ExitCleanup.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace prospectra;

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
TEST(ExitCleanupOnStopSignal, EveryLiveFileIsGoneAndNothingElse) {
    GTEST_SKIP() << "Windows stops a console program with a console event, not a signal";
}
#else
void writeTracked(const std::string &name) {
    const std::string path = fs::absolute(name).string();
    prospectra::removeAtExit(path);
    std::ofstream(path) << name;
}

void release(const std::string &name) {
    const std::string path = fs::absolute(name).string();
    fs::remove(path);
    prospectra::forgetAtExit(path);
}

TEST(ExitCleanupOnStopSignal, EveryLiveFileIsGoneAndNothingElse) {
    TempDir dir;
    const fs::path formerDirectory = fs::current_path();
    fs::current_path(dir.path());
    std::ofstream("unrelated.txt") << "kept";

    testing::FLAGS_gtest_death_test_style = "fast";
    auto registerThenStop = [] {
        // Far more files come and go than the register has room for at once.
        for (int i = 0; i < 500; ++i) {
            writeTracked("passing" + std::to_string(i));
            release("passing" + std::to_string(i));
        }
        for (int i = 0; i < 5; ++i)
            writeTracked("live" + std::to_string(i));
        release("live1");
        writeTracked("live1"); // registered again after its release
        if (prospectra::pathsRemovedAtExit() != 5)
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
#endif

} // namespace
