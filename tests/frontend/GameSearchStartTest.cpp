// The front-end started on a machine whose only installation of the game is in a Wine prefix: it finds the
// game folder without a registry file and goes on to its archive scan instead of the not-found window.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "hpiutil/hpiutil.h"
#include "tests/common/FakeGameHome.h"
#include "tests/common/OwnHome.h"
#include "tests/common/TempDir.h"
#include "tests/frontend/OutsideArchives.h"

namespace fs = std::filesystem;

TEST(GameSearchStart, FindsTheGameInAWinePrefix) {
    TempDir dir;
    testing_support::OwnHome own(dir.path()); // inherited by the program
    const fs::path home = own.home();
    const fs::path prefix = testing_support::makeWinePrefix(
        home / ".wine", testing_support::wineSystemReg(testing_support::kWineDirLine));
    const fs::path game = prefix / "drive_c" / "cavedog" / "TOTALA";
    fs::create_directories(game);
    writeMapArchive(game / "TAMEChpi2000b.hpi");
    writeMapArchive(game / "Tamechpi2000.hpi");

    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const std::string program = std::string(PROSPECTRA_BIN_DIR) + "/visual-prospectra";
        execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    // Only a start-up that knows the game folder gives the outside archives their hidden names.
    const bool started = waitFor(game / "Tamechpi2000.tmp");
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(started) << "the game folder was not found";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_TRUE(fs::exists(game / "TAMEChpi2000b.hpi"));
    EXPECT_TRUE(fs::exists(game / "Tamechpi2000.hpi"));
    EXPECT_FALSE(fs::exists(own.registryFile())) << "the answer was recorded";
}
