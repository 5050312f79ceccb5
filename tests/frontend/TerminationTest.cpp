// The front-end ended from outside (kill, logout, Ctrl+C) still gives the outside archives their names back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "base/RegistryFile.h"
#include "hpiutil/hpiutil.h"
#include "tests/common/TempDir.h"
#include "tests/frontend/OutsideArchives.h"
#include "tests/common/OwnHome.h"

using namespace prospectra;

namespace fs = std::filesystem;

// Runs the real program in a child process once per signal, on a temporary game folder with two
// archives. It waits until one archive has been renamed, sends the signal and checks that the
// child exited and both .hpi names are back. The home and the game folder's record must be in
// place before the fork, since the child finds its game folder through them.
TEST(Termination, SignalsRunTheClosingSteps) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        testing_support::OwnHome own(dir.path()); // inherited by the program
        const fs::path game = dir.path() / "game";
        fs::create_directories(game);
        fs::create_directories(own.registryFile().parent_path());
        std::ofstream(own.registryFile()) << prospectra::gameDirectoryRecord(game.string());
        writeMapArchive(game / "TAMEChpi2000b.hpi");
        writeMapArchive(game / "Tamechpi2000.hpi");

        const pid_t pid = fork();
        if (pid == 0) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            const std::string program = std::string(PROSPECTRA_BIN_DIR) + "/visual-prospectra";
            execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
            // Reached only when execl fails; _exit leaves without running the exit handlers the
            // child copied from the test process.
            _exit(127);
        }
        ASSERT_TRUE(waitFor(game / "Tamechpi2000.tmp")) << "the outside archives were never hidden";
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        // WIFEXITED is false for a process that the signal itself killed, so the program has to
        // catch it and leave through a normal exit.
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_TRUE(fs::exists(game / "TAMEChpi2000b.hpi"));
        EXPECT_TRUE(fs::exists(game / "Tamechpi2000.hpi"));
        EXPECT_FALSE(fs::exists(game / "Tamechpi2000.tmp"));
    }
}
