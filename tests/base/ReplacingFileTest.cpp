// Files that replace their target only when whole, in both forms (unnamed where the file system allows,
// uniquely named otherwise): whatever happens, the folder holds the old target or the new one, and
// nothing else.
#include "base/ReplacingFile.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include "tests/common/ChildProcess.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace prospectra;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const fs::path &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

std::string contentOf(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool write(prospectra::ReplacingFile &file, const std::string &text) {
    return file.append(text.data(), text.size());
}

class BothForms : public testing::TestWithParam<bool> {
protected:
    bool unnamed() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(ReplacingFile, BothForms, testing::Values(true, false),
                         [](const auto &info) { return info.param ? "Unnamed" : "Named"; });

struct Outcome {
    const char *name;
    const char *before;  // nullptr: no target before
    bool commit;
    const char *after;   // nullptr: no target after
};

const Outcome kOutcomes[] = {
    {"new target, committed", nullptr, true, "new"},
    {"existing target, committed", "old", true, "new"},
    {"new target, dropped", nullptr, false, nullptr},
    {"existing target, dropped", "old", false, "old"},
};

TEST_P(BothForms, TargetIsOldOrNewAndNothingIsBesideIt) {
    for (const Outcome &outcome : kOutcomes) {
        SCOPED_TRACE(outcome.name);
        TempDir dir;
        const std::string target = dir.file("picture.tga");
        if (outcome.before) {
            std::ofstream(target, std::ios::binary) << outcome.before;
        }
        {
            prospectra::ReplacingFile file(target, unnamed());
            ASSERT_TRUE(file.isOpen());
            // Written out of order, as the archive writer fills in its header last.
            ASSERT_TRUE(file.writeAt(1, "ew", 2));
            ASSERT_TRUE(file.writeAt(0, "n", 1));
            if (outcome.commit) {
                ASSERT_TRUE(file.commit());
            }
        }
        EXPECT_EQ(namesIn(dir.path()), outcome.after ? std::vector<std::string>{"picture.tga"}
                                                     : std::vector<std::string>{});
        if (outcome.after) {
            EXPECT_EQ(contentOf(target), outcome.after);
        }
    }
}

TEST_P(BothForms, ReplacedTargetKeepsItsPermissions) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no permission bits to keep";
#else
    TempDir dir;
    const std::string target = dir.file("archive.hpi");
    std::ofstream(target) << "old";
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    prospectra::ReplacingFile file(target, unnamed());
    ASSERT_TRUE(write(file, "new") && file.commit());
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
#endif
}

TEST_P(BothForms, FailuresLeaveTheTargetAsItWas) {
    TempDir dir;
    // A folder that does not exist: nothing can be opened.
    EXPECT_FALSE(prospectra::ReplacingFile(dir.file("missing/picture.tga"), unnamed()).isOpen());
    // A folder in the target's place cannot be replaced by a file.
    fs::create_directory(dir.path() / "taken");
    {
        prospectra::ReplacingFile file(dir.file("taken"), unnamed());
        ASSERT_TRUE(file.isOpen());
        EXPECT_TRUE(write(file, "new"));
        EXPECT_FALSE(file.commit());
    }
    EXPECT_TRUE(fs::is_directory(dir.path() / "taken"));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"taken"});
}

#ifndef _WIN32
// The stop signals end the process with the file half-written: nothing of it may stay. A handler that
// the program had before still runs, after the file is gone; an ignored signal stays ignored. Each case
// runs in a fresh process, where the handlers are installed for the first time.
struct StopCase {
    const char *name;
    int signal;
    const char *handler; // "default", "own" (the program's handler ends it with status 7) or "ignored"
    int status;          // as runChild reports it: 128 + the signal for a process the signal ended
};

const StopCase kStops[] = {
    {"SIGINT", SIGINT, "default", 128 + SIGINT},
    {"SIGTERM", SIGTERM, "default", 128 + SIGTERM},
    {"SIGHUP", SIGHUP, "default", 128 + SIGHUP},
    {"SIGTERM with the program's handler", SIGTERM, "own", 7},
    {"SIGHUP ignored", SIGHUP, "ignored", 0},
};

TEST_P(BothForms, StopSignalLeavesOnlyTheOldTarget) {
    for (const StopCase &stop : kStops) {
        SCOPED_TRACE(stop.name);
        TempDir dir;
        const std::string target = dir.file("picture.tga");
        std::ofstream(target) << "old";
        testing_support::ChildOptions child;
        child.environment = {"STOPPED_WRITER_TARGET=" + target, "STOPPED_WRITER_SIGNAL=" + std::to_string(stop.signal),
                             std::string("STOPPED_WRITER_HANDLER=") + stop.handler,
                             std::string("STOPPED_WRITER_UNNAMED=") + (unnamed() ? "1" : "0")};
        const auto result = testing_support::runChild(
            {"/proc/self/exe", "--gtest_filter=StoppedWriter.DISABLED_WriteHalfThenStop",
             "--gtest_also_run_disabled_tests"},
            child);
        EXPECT_EQ(result.status, stop.status) << result.out << result.err;
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"picture.tga"});
        EXPECT_EQ(contentOf(target), "old");
    }
}

// The child of the test above: run only by it, with its settings in the environment.
TEST(StoppedWriter, DISABLED_WriteHalfThenStop) {
    const char *target = std::getenv("STOPPED_WRITER_TARGET");
    ASSERT_NE(target, nullptr);
    const int stop = std::atoi(std::getenv("STOPPED_WRITER_SIGNAL"));
    const std::string handler = std::getenv("STOPPED_WRITER_HANDLER");
    if (handler == "own")
        signal(stop, [](int) { _exit(7); });
    if (handler == "ignored")
        signal(stop, SIG_IGN);
    {
        prospectra::ReplacingFile file(target, std::string(std::getenv("STOPPED_WRITER_UNNAMED")) == "1");
        ASSERT_TRUE(write(file, "half of it"));
        raise(stop);
        if (handler != "ignored")
            _exit(3);
    }
    std::fflush(nullptr);
    _exit(0);
}
#endif

} // namespace
