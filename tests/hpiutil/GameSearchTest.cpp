// GetTADirectory without a recorded folder: the game found in a Wine prefix or a Steam library of a
// fabricated home folder, the registry file's precedence, and damaged files that must give no answer.
#include "TempDir.h"
#include "hpiutil/hpiutil.h"
#include "tests/common/FakeGameHome.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

using namespace std::string_literals;

using testing_support::kWineDirLine;
using testing_support::steamLibraryList;
using testing_support::wineSystemReg;
using testing_support::writeText;

// A home folder, an empty configuration folder and no WINEPREFIX, restored afterwards.
class FakeHome {
public:
    // Variables that were not set are not saved, so the destructor leaves them unset instead of
    // setting them to an empty string.
    FakeHome()
    {
        // The values are copied into strings here because the pointers getenv returns may not
        // survive the setenv calls below.
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "WINEPREFIX"})
            if (const char *value = std::getenv(name))
                m_saved.emplace_back(name, value);
        fs::create_directories(home());
        fs::create_directories(m_dir.path() / "config");
        ::setenv("HOME", home().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_dir.path() / "config").c_str(), 1);
        ::unsetenv("WINEPREFIX");
    }
    // Runs before m_dir is destroyed, so the environment has stopped naming the temporary folder
    // by then.
    ~FakeHome()
    {
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "WINEPREFIX"})
            ::unsetenv(name);
        for (const auto &[name, value] : m_saved)
            ::setenv(name.c_str(), value.c_str(), 1);
    }

    fs::path home() const { return m_dir.path() / "home"; }
    // A sibling of the home folder that is not created here. The search can reach it only through
    // WINEPREFIX or a Steam library list.
    fs::path outside() const { return m_dir.path() / "outside"; }

    fs::path prefix(const fs::path &at, const std::string &systemRegText) const
    {
        return testing_support::makeWinePrefix(at, systemRegText);
    }
    // A folder holding one archive of the game (the answer only needs its name).
    static fs::path game(const fs::path &folder, const std::string &archive = "TotalA1.HPI")
    {
        // The folder is returned so that the call can be nested in real(), which needs it to exist
        // already.
        writeText(folder / archive, "not looked into");
        return folder;
    }
    // The value is written as given, without escaping. An empty dir leaves the line "Dir=" in
    // place, which is a different case from having no file.
    void recordInRegistryFile(const std::string &dir) const
    {
        writeText(m_dir.path() / "config" / "prospectra" / "registry.ini",
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total "
                  "Annihilation]\nDir=" +
                      dir + "\n");
    }

    // Static because the environment and the disk are the whole input; a FakeHome must be alive
    // while it runs.
    static std::string answer()
    {
        char buffer[HPI_MAX_NAME];
        // The fill holds no zero byte, so an empty answer can come only from a terminator that
        // GetTADirectory wrote. A zeroed buffer would look like an empty answer even if it had
        // never been touched.
        std::memset(buffer, 'x', sizeof buffer);
        int32_t length = GetTADirectory(buffer);
        // The length excludes the terminator, so "no answer" must also return 0.
        EXPECT_EQ(length, int32_t(std::strlen(buffer)));
        return buffer;
    }
    // Resolves symbolic links, so the expected text also holds where the temporary folder itself
    // lies behind a link. It throws for a missing folder, so lay the game out first.
    static std::string real(const fs::path &folder) { return fs::canonical(folder).string(); }

private:
    TempDir m_dir;
    std::vector<std::pair<std::string, std::string>> m_saved;
};

struct SearchCase {
    // Also becomes the test's name, so it must be unique within its suite and hold no spaces or
    // punctuation.
    const char *name;
    // Lays out the home folder; returns the expected answer ("" for none).
    std::function<std::string(FakeHome &)> layOut;
    // GoogleTest calls this to describe the parameter; without it the output would be a dump of
    // the struct's bytes.
    friend void PrintTo(const SearchCase &c, std::ostream *out) { *out << c.name; }
};

class GameSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(GameSearch, Answer)
{
    // Must come before layOut: the constructor clears WINEPREFIX, which some cases set, and the
    // destructor undoes their change.
    FakeHome home;
    std::string expected = GetParam().layOut(home);
    EXPECT_EQ(FakeHome::answer(), expected);
}

// The game's folder on disk in another case than the registry's text; a decoy with an archive where a
// reader that took the wrong key would look.
std::string wineGameInHome(FakeHome &h)
{
    fs::path prefix = h.prefix(h.home() / ".wine", wineSystemReg(kWineDirLine));
    FakeHome::game(prefix / "drive_c" / "Wrong");
    // The expected path keeps the spelling on disk, not the registry's. The one archive here is a
    // .gp3, so that extension has to count as well as .hpi.
    return FakeHome::real(FakeHome::game(prefix / "drive_c" / "cavedog" / "TOTALA", "rev31.gp3"));
}

fs::path steamGame(const fs::path &library)
{
    // The archive's name is in lower case here and in mixed case in game()'s default, so the
    // search must accept both.
    return FakeHome::game(library / "steamapps" / "common" / "Total Annihilation", "totala1.hpi");
}

INSTANTIATE_TEST_SUITE_P(
    Found, GameSearch,
    testing::Values(
        SearchCase{"RecordedFolderWinsEvenWhenGone",
                   [](FakeHome &h) {
                       wineGameInHome(h);
                       steamGame(h.home() / ".local" / "share" / "Steam");
                       // This folder does not exist, while both other places hold a game. The
                       // recorded text must come back unchecked, which is why the expected value
                       // does not go through real().
                       h.recordInRegistryFile("/no/such/TotalA");
                       return "/no/such/TotalA"s;
                   }},
        SearchCase{"WinePrefixInHome", wineGameInHome},
        SearchCase{"WinePrefixFromTheEnvironment",
                   [](FakeHome &h) {
                       // A rival in the default place: the prefix from the environment has to win
                       // over ~/.wine.
                       wineGameInHome(h);
                       // A 32-bit installer in a 64-bit prefix, a name with a character beyond ASCII.
                       const std::string parent =
                           R"(Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall)";
                       // In the raw string \xe9 stays four characters, the registry file's own
                       // escape. The reader has to decode it to U+00E9 and match the UTF-8 name on
                       // disk, besides ignoring the case of the drive letter and of the ASCII
                       // letters.
                       fs::path prefix = h.prefix(h.outside() / "ta-prefix",
                                                  wineSystemReg(R"("Dir"="c:\\Spiele\\Caf\xe9 TA")", parent));
                       ::setenv("WINEPREFIX", prefix.c_str(), 1);
                       return FakeHome::real(FakeHome::game(prefix / "drive_c" / "SPIELE" / "caf\u00e9 ta"));
                   }},
        SearchCase{"ParentStepsStopAtTheDriveRoot",
                   [](FakeHome &h) {
                       fs::path prefix = h.prefix(h.home() / ".wine", wineSystemReg(R"("Dir"="C:\\..\\..\\.\\TA\\")"));
                       // The decoy for plain path joining: from ~/.wine/drive_c, two steps up lead
                       // to the home folder and so to ~/TA.
                       FakeHome::game(h.home() / "TA");
                       return FakeHome::real(FakeHome::game(prefix / "drive_c" / "ta"));
                   }},
        SearchCase{"SteamInLocalShare",
                   [](FakeHome &h) { return FakeHome::real(steamGame(h.home() / ".local" / "share" / "Steam")); }},
        SearchCase{"SteamSecondLibrary",
                   [](FakeHome &h) {
                       fs::path steam = h.home() / ".steam" / "debian-installation";
                       fs::create_directories(steam / "steamapps" / "common");
                       // Steam's usual path is a link here, so the library list has to be found
                       // through it.
                       fs::create_directory_symlink(steam, h.home() / ".steam" / "steam");
                       fs::path second = h.outside() / "Games Library";
                       // The list names the main library first, which has no game, so the search
                       // must go on to the second entry.
                       writeText(steam / "steamapps" / "libraryfolders.vdf", steamLibraryList({steam, second}));
                       // Each folder below the library differs in case from the usual spelling, so
                       // every step needs a match that ignores case.
                       return FakeHome::real(FakeHome::game(second / "SteamApps" / "Common" / "TOTAL ANNIHILATION"));
                   }},
        SearchCase{"WineBeforeSteam",
                   [](FakeHome &h) {
                       steamGame(h.home() / ".local" / "share" / "Steam");
                       return wineGameInHome(h);
                   }},
        SearchCase{"SteamWhenTheWineFolderHoldsNoArchive",
                   [](FakeHome &h) {
                       fs::path prefix = h.prefix(h.home() / ".wine", wineSystemReg(kWineDirLine));
                       // The folder the registry names exists but holds no archive. That must not
                       // end the search.
                       writeText(prefix / "drive_c" / "Cavedog" / "TotalA" / "readme.txt", "");
                       return FakeHome::real(steamGame(h.home() / ".local" / "share" / "Steam"));
                   }},
        SearchCase{"SteamWhenTheWineFolderIsTooLongToAnswer",
                   [](FakeHome &h) {
                       // Two names of 150 letters, because common file systems allow 255 bytes in
                       // one name. The path exceeds 300 characters, and a game that cannot be
                       // returned whole is passed over, not cut short.
                       fs::path deep = h.outside() / std::string(150, 'p') / std::string(150, 'q');
                       fs::path prefix = h.prefix(deep, wineSystemReg(kWineDirLine));
                       FakeHome::game(prefix / "drive_c" / "Cavedog" / "TotalA");
                       ::setenv("WINEPREFIX", prefix.c_str(), 1);
                       return FakeHome::real(steamGame(h.home() / ".local" / "share" / "Steam"));
                   }},
        SearchCase{"EmptyRecordedValueCountsAsNothing",
                   [](FakeHome &h) {
                       // The file and its key exist, but an empty Dir must not count as a recorded
                       // folder and stop the search.
                       h.recordInRegistryFile("");
                       return wineGameInHome(h);
                   }}),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    NotFound, GameSearch,
    testing::Values(
        SearchCase{"NothingInstalled", [](FakeHome &) { return ""s; }},
        SearchCase{"WineFolderWithoutArchive",
                   [](FakeHome &h) {
                       fs::path prefix = h.prefix(h.home() / ".wine", wineSystemReg(kWineDirLine));
                       fs::path folder = prefix / "drive_c" / "Cavedog" / "TotalA";
                       writeText(folder / "TotalA.exe", "");
                       // The name matches an archive, so the search must also check that the entry
                       // is not a directory.
                       fs::create_directories(folder / "maps.hpi"); // a folder, not an archive
                       return ""s;
                   }},
        SearchCase{"OtherPrefixNamedByTheEnvironment",
                   [](FakeHome &h) {
                       // WINEPREFIX replaces ~/.wine instead of adding to it: the named prefix is
                       // never created, and the good game at home must stay unfound.
                       wineGameInHome(h);
                       ::setenv("WINEPREFIX", (h.outside() / "empty-prefix").c_str(), 1);
                       return ""s;
                   }}),
    [](const auto &info) { return std::string(info.param.name); });

// Damaged or hostile files, each beside a game folder that a too lenient reader would find.
struct DamageCase {
    const char *name;
    std::string systemRegText; // the file, when it is one
    // Runs after the prefix and the game folders exist. Null means that the registry text alone is
    // the damage.
    std::function<void(const fs::path &prefix)> damage = nullptr;
    friend void PrintTo(const DamageCase &c, std::ostream *out) { *out << c.name; }
};

class DamagedFiles : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFiles, GiveNoAnswer)
{
    FakeHome h;
    fs::path prefix = h.home() / ".wine";
    h.prefix(prefix, GetParam().systemRegText);
    // The folder an intact registry file names, so an empty answer cannot come from a missing
    // game.
    FakeHome::game(prefix / "drive_c" / "Cavedog" / "TotalA");
    // Matches the value in TruncatedInTheValue, which is cut after "Cave": accepting a string
    // without its closing quote would find this folder.
    FakeHome::game(prefix / "drive_c" / "Cave");
    if (GetParam().damage)
        GetParam().damage(prefix);
    EXPECT_EQ(FakeHome::answer(), "");
}

const std::string kGoodReg = wineSystemReg(kWineDirLine);
// Comment lines up to the reader's limit of 8 MiB, then the game's key.
const std::string kPastTheLimit = "WINE REGISTRY Version 2\n" +
                                  std::string((8 << 20) - 24, ';').replace((4 << 20), 1, "\n") + "\n" +
                                  wineSystemReg(kWineDirLine).substr(24);

// LongerThanTheAnswer appends 500 backslashes, which decode to 250 separators, so dropping them
// would lead to the real game. KeyPastTheReadLimit has a header of 24 bytes and a filler of 8 MiB
// less 24, so the key starts just after the limit. In Binary the literal is split after \x7f
// because the E would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFiles,
    testing::Values(
        DamageCase{"Empty", ""},
        DamageCase{"WithoutHeader", kGoodReg.substr(kGoodReg.find('\n') + 1)},
        DamageCase{"Binary", "\x7f" "ELF\x02\x01\x01\0\xff\xfe"s + kGoodReg},
        DamageCase{"TruncatedInTheValue", kGoodReg.substr(0, kGoodReg.find("Cavedog\\\\TotalA") + 4)},
        DamageCase{"ExpandableString", wineSystemReg(R"("Dir"=str(2):"C:\\Cavedog\\TotalA")")},
        DamageCase{"LongerThanTheAnswer",
                   wineSystemReg(R"("Dir"="C:\\Cavedog\\TotalA)" + std::string(500, '\\') + "\"")},
        DamageCase{"RelativePath", wineSystemReg(R"("Dir"="Cavedog\\TotalA")")},
        DamageCase{"NetworkPath", wineSystemReg(R"("Dir"="\\\\server\\Cavedog\\TotalA")")},
        DamageCase{"PointingNowhere", wineSystemReg(R"("Dir"="C:\\Westwood\\TotalA")")},
        DamageCase{"KeyPastTheReadLimit", kPastTheLimit},
        DamageCase{"DanglingDriveLink", kGoodReg,
                   [](const fs::path &prefix) {
                       // The old link has to go first, since creating a link over an existing name
                       // fails. The new target is relative to dosdevices and absent, while drive_c
                       // still holds the game, so the drive must not be guessed past its broken
                       // link.
                       fs::remove(prefix / "dosdevices" / "c:");
                       fs::create_directory_symlink("../no_drive", prefix / "dosdevices" / "c:");
                   }},
        DamageCase{"LoopingDriveLink", kGoodReg,
                   [](const fs::path &prefix) {
                       // The link names itself, so resolving it fails with an error, which must
                       // end as no answer and not as an exception.
                       fs::remove(prefix / "dosdevices" / "c:");
                       fs::create_directory_symlink("c:", prefix / "dosdevices" / "c:");
                   }},
        DamageCase{"LoopingFolderLink", kGoodReg,
                   [](const fs::path &prefix) {
                       // A whole tree is removed here, because the game was laid out inside this
                       // folder.
                       fs::remove_all(prefix / "drive_c" / "Cavedog");
                       fs::create_directory_symlink("Cavedog", prefix / "drive_c" / "Cavedog");
                   }},
        DamageCase{"SystemRegIsAFolder", "",
                   [](const fs::path &prefix) {
                       fs::remove(prefix / "system.reg");
                       fs::create_directories(prefix / "system.reg" / "inner");
                   }},
        DamageCase{"SystemRegIsAPipe", "",
                   [](const fs::path &prefix) {
                       // Opening a pipe for reading normally blocks until a writer appears, and
                       // none does, so a reader that opens it like a file would hang the test.
                       fs::remove(prefix / "system.reg");
                       ASSERT_EQ(::mkfifo((prefix / "system.reg").c_str(), 0600), 0);
                   }},
        DamageCase{"SystemRegLinkLoop", "",
                   [](const fs::path &prefix) {
                       fs::remove(prefix / "system.reg");
                       fs::create_symlink("system.reg", prefix / "system.reg");
                   }}),
    [](const auto &info) { return std::string(info.param.name); });

// A huge file is read up to the limit, not refused: the key near its start is still found.
TEST(GameSearchLimits, KeyBeforeTheLimitOfAHugeFileFound)
{
    FakeHome h;
    // The filler alone is 9 MiB, above the 8 MiB limit, and its one newline leaves the limit in
    // the middle of a comment line.
    std::string text = kGoodReg + std::string((9 << 20), ';').replace((2 << 20), 1, "\n");
    fs::path prefix = h.prefix(h.home() / ".wine", text);
    EXPECT_EQ(FakeHome::answer(), FakeHome::real(FakeHome::game(prefix / "drive_c" / "Cavedog" / "TotalA")));
}

// Steam's list: damaged files add no library, and the list is read only up to its limit.
TEST(GameSearchLimits, DamagedOrHugeLibraryListsAddNoLibrary)
{
    // Each function turns a sound list into a damaged one. The s suffix in Binary keeps the
    // leading zero byte, which would otherwise end the literal. PastTheReadLimit puts exactly 1
    // MiB in front: a "//" line, then blank lines.
    const std::vector<std::pair<const char *, std::function<std::string(const std::string &)>>> cases = {
        {"Truncated", [](const std::string &list) { return list.substr(0, list.size() - 4); }},
        {"Binary", [](const std::string &list) { return "\0\x01\x02"s + list; }},
        {"Unbalanced", [](const std::string &list) { return "{" + list; }},
        {"PastTheReadLimit",
         [](const std::string &list) { return std::string(1 << 20, '\n').replace(0, 2, "//") + list; }},
    };
    for (const auto &[name, damage] : cases) {
        SCOPED_TRACE(name);
        // Built anew in each round, so no list or library from an earlier case can supply an
        // answer.
        FakeHome h;
        fs::path library = h.outside() / "library";
        // The library does hold the game, so accepting the damaged list would give a non-empty
        // answer.
        steamGame(library);
        writeText(h.home() / ".local" / "share" / "Steam" / "steamapps" / "libraryfolders.vdf",
                  damage(steamLibraryList({library})));
        EXPECT_EQ(FakeHome::answer(), "");
    }
}

} // namespace
