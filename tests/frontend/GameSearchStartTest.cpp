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
#include "tests/common/TempDir.h"

namespace fs = std::filesystem;

namespace {

void writeMapArchive(const fs::path &path) {
    const uint32_t pack = HPICreate(path.c_str(), nullptr);
    ASSERT_NE(pack, 0u);
    const std::string bytes(64, '\0');
    ASSERT_NE(HPIAddFileFromMemory(pack, "maps\\Tamec.tnt", bytes.data(), int32_t(bytes.size())), 0);
    ASSERT_NE(HPIPackArchive(pack, HPI_METHOD_ZLIB), 0);
}

bool waitFor(const fs::path &path) {
    for (int i = 0; i < 200 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(path);
}

} // namespace

TEST(GameSearchStart, FindsTheGameInAWinePrefix) {
    TempDir dir;
    const fs::path home = dir.path() / "home";
    const fs::path prefix = testing_support::makeWinePrefix(
        home / ".wine", testing_support::wineSystemReg(testing_support::kWineDirLine));
    const fs::path game = prefix / "drive_c" / "cavedog" / "TOTALA";
    fs::create_directories(game);
    writeMapArchive(game / "TAMEChpi2000b.hpi");
    writeMapArchive(game / "Tamechpi2000.hpi");

    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir.path() / "config").c_str(), 1);
        unsetenv("WINEPREFIX");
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
    EXPECT_FALSE(fs::exists(dir.path() / "config" / "prospectra" / "registry.ini")) << "the answer was recorded";
}
