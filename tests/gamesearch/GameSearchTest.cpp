// GetTADirectory without a recorded folder: the game found in a Wine prefix or a Steam library of a
// fabricated home folder, the registry file's precedence, and damaged files that must give no answer.
#include "hpiutil/hpiutil.h"
#include "tests/common/FakeGameHome.h"
#include "tests/common/OwnHome.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
    FakeHome() : m_env(m_dir.path()) {}
    // This body runs before the members are destroyed, so the locked folders are accessible again
    // by the time m_dir goes. A folder without permissions could not be listed and emptied.
    ~FakeHome()
    {
        for (const fs::path &folder : m_locked)
            fs::permissions(folder, fs::perms::owner_all);
    }

    // A folder that nobody but the super-user may read, until the test ends.
    fs::path lockedFolder(const fs::path &folder)
    {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::none);
        // Remembered so that the destructor can give the permissions back.
        m_locked.push_back(folder);
        return folder;
    }

    void setWinePrefix(const fs::path &prefix) { m_env.set("WINEPREFIX", prefix.string()); }
    fs::path home() const { return m_env.home(); }
    // A place apart from the home folder for prefixes, libraries and game folders that the search
    // should reach through WINEPREFIX, a Steam library list or the registry file.
    fs::path outside() const { return m_dir.path() / "outside"; }

    fs::path prefix(const fs::path &at, const std::string &systemRegText) const
    {
        return testing_support::makeWinePrefix(at, systemRegText);
    }
    // A folder holding one archive of the game (the answer only needs its name).
    static fs::path game(const fs::path &folder, const std::string &archive = "TotalA1.HPI")
    {
        // The text is no valid archive, so a search that tried to open the file instead of going
        // by its name would fail these tests.
        writeText(folder / archive, "not looked into");
        return folder;
    }
    // Writes the plain form, an unquoted Dir= line under the key. An empty argument gives a Dir=
    // line without a value, which one case relies on.
    void recordInRegistryFile(const std::string &dir) const
    {
        writeText(m_env.registryFile(),
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total "
                  "Annihilation]\nDir=" +
                      dir + "\n");
    }

    static std::string answer()
    {
        char buffer[HPI_MAX_NAME];
        // Filled with a non-zero byte so that the terminator has to come from the call and not
        // from zeros that happened to be in the buffer. The returned length must match the text,
        // which makes it 0 when there is no answer.
        std::memset(buffer, 'x', sizeof buffer);
        int32_t length = GetTADirectory(buffer);
        EXPECT_EQ(length, int32_t(std::strlen(buffer)));
        return buffer;
    }
    // Expected answers are canonical paths, with links resolved and names spelled as on disk.
    // fs::canonical throws for a path that does not exist, so the folder has to be created before
    // this is called.
    static std::string real(const fs::path &folder) { return fs::canonical(folder).string(); }

    std::string registryFile() const { return m_env.registryFile().string(); }

private:
    // Declared before m_env because the constructor passes its path on. Destruction runs in
    // reverse, so m_env is gone before the folder it was set up with.
    TempDir m_dir;
    testing_support::OwnHome m_env;
    std::vector<fs::path> m_locked;
};

struct SearchCase {
    // Also becomes the test's name, so it must be unique within its suite and made of letters and
    // digits.
    const char *name;
    // Lays out the home folder; returns the expected answer ("" for none).
    std::function<std::string(FakeHome &)> layOut;
    friend void PrintTo(const SearchCase &c, std::ostream *out) { *out << c.name; }
};

class GameSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(GameSearch, Answer)
{
    FakeHome home;
    // The layout returns the expected answer because the paths lie in a temporary folder and are
    // known only once the home exists.
    std::string expected = GetParam().layOut(home);
    EXPECT_EQ(FakeHome::answer(), expected);
}

// The game's folder on disk in another case than the registry's text; a decoy with an archive where a
// reader that took the wrong key would look.
std::string wineGameInHome(FakeHome &h)
{
    // The registry text says Cavedog\TotalA while the disk has cavedog/TOTALA, so the answer
    // depends on matching each folder name without regard to case. The archive is a .gp3 here, so
    // the test for a game cannot rest on one file name.
    fs::path prefix = h.prefix(h.home() / ".wine", wineSystemReg(kWineDirLine));
    FakeHome::game(prefix / "drive_c" / "Wrong");
    return FakeHome::real(FakeHome::game(prefix / "drive_c" / "cavedog" / "TOTALA", "rev31.gp3"));
}

fs::path steamGame(const fs::path &library)
{
    // The archive's name is in lower case here and in mixed case by default in game(), so both
    // spellings have to count.
    return FakeHome::game(library / "steamapps" / "common" / "Total Annihilation", "totala1.hpi");
}

// The undamaged registry text. Cases that need a damaged or swollen file cut it or add to it.
const std::string kGoodReg = wineSystemReg(kWineDirLine);

INSTANTIATE_TEST_SUITE_P(
    Found, GameSearch,
    testing::Values(
        SearchCase{"RecordedFolderWinsEvenWhenGone",
                   [](FakeHome &h) {
                       // A Wine game and a Steam game both exist, yet the recorded folder is
                       // returned although it does not. A recorded folder is not checked and
                       // nothing else is tried.
                       wineGameInHome(h);
                       steamGame(h.home() / ".local" / "share" / "Steam");
                       h.recordInRegistryFile("/no/such/TotalA");
                       return "/no/such/TotalA"s;
                   }},
        SearchCase{"WinePrefixInHome", wineGameInHome},
        SearchCase{"WinePrefixFromTheEnvironment",
                   [](FakeHome &h) {
                       // A complete game in the default prefix, to show that WINEPREFIX takes its
                       // place: falling back to ~/.wine would give this folder.
                       wineGameInHome(h);
                       // A 32-bit installer in a 64-bit prefix, a name with a character beyond ASCII.
                       const std::string parent =
                           R"(Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall)";
                       fs::path prefix = h.prefix(h.outside() / "ta-prefix",
                                                  wineSystemReg(R"("Dir"="c:\\Spiele\\Caf\xe9 TA")", parent));
                       h.setWinePrefix(prefix);
                       return FakeHome::real(FakeHome::game(prefix / "drive_c" / "SPIELE" / "caf\u00e9 ta"));
                   }},
        SearchCase{"ParentStepsStopAtTheDriveRoot",
                   [](FakeHome &h) {
                       fs::path prefix = h.prefix(h.home() / ".wine", wineSystemReg(R"("Dir"="C:\\..\\..\\.\\TA\\")"));
                       // A decoy. Two real parent steps from drive_c lead through .wine to the
                       // home folder, so a reader that followed them literally would end up here.
                       FakeHome::game(h.home() / "TA");
                       return FakeHome::real(FakeHome::game(prefix / "drive_c" / "ta"));
                   }},
        SearchCase{"SteamInLocalShare",
                   [](FakeHome &h) { return FakeHome::real(steamGame(h.home() / ".local" / "share" / "Steam")); }},
        SearchCase{"SteamSecondLibrary",
                   [](FakeHome &h) {
                       fs::path steam = h.home() / ".steam" / "debian-installation";
                       // The first library exists but holds no game, so the search has to go on to
                       // the next one in its list.
                       fs::create_directories(steam / "steamapps" / "common");
                       // The search looks at .steam/steam, which is a link here, so the library
                       // list has to be found through it.
                       fs::create_directory_symlink(steam, h.home() / ".steam" / "steam");
                       fs::path second = h.outside() / "Games Library";
                       writeText(steam / "steamapps" / "libraryfolders.vdf", steamLibraryList({steam, second}));
                       // SteamApps, Common and the game's folder differ in case from the usual
                       // spelling, so folder names in a library must be matched without regard to
                       // case as well.
                       return FakeHome::real(FakeHome::game(second / "SteamApps" / "Common" / "TOTAL ANNIHILATION"));
                   }},
        SearchCase{"WineBeforeSteam",
                   [](FakeHome &h) {
                       steamGame(h.home() / ".local" / "share" / "Steam");
                       return wineGameInHome(h);
                   }},
        SearchCase{"SteamWhenTheWineFolderHoldsNoArchive",
                   [](FakeHome &h) {
                       // The registry leads to a folder that exists but holds just a text file.
                       // That must not end the search, which goes on to Steam.
                       fs::path prefix = h.prefix(h.home() / ".wine", wineSystemReg(kWineDirLine));
                       writeText(prefix / "drive_c" / "Cavedog" / "TotalA" / "readme.txt", "");
                       return FakeHome::real(steamGame(h.home() / ".local" / "share" / "Steam"));
                   }},
        SearchCase{"SteamWhenTheWineFolderIsTooLongToAnswer",
                   [](FakeHome &h) {
                       // Two names of 150 characters make the path longer than 300, while each
                       // stays below the 255 bytes that common file systems allow for one name.
                       // The game there is complete, so its length alone rules it out.
                       fs::path deep = h.outside() / std::string(150, 'p') / std::string(150, 'q');
                       fs::path prefix = h.prefix(deep, wineSystemReg(kWineDirLine));
                       FakeHome::game(prefix / "drive_c" / "Cavedog" / "TotalA");
                       h.setWinePrefix(prefix);
                       return FakeHome::real(steamGame(h.home() / ".local" / "share" / "Steam"));
                   }},
        SearchCase{"KeyBeyondEightMiB",
                   [](FakeHome &h) {
                       // Comment lines, one of them 4 MiB long, where reading used to stop.
                       std::string text = "WINE REGISTRY Version 2\n" +
                                          std::string((8 << 20) - 24, ';').replace((4 << 20), 1, "\n") + "\n" +
                                          kGoodReg.substr(24);
                       // The 24 characters of the header and the filler come to exactly 8 MiB, so
                       // the game's key starts just past that mark. The newline put in at 4 MiB
                       // splits the filler into two comment lines, and substr(24) drops the second
                       // copy of the header.
                       fs::path prefix = h.prefix(h.home() / ".wine", text);
                       return FakeHome::real(FakeHome::game(prefix / "drive_c" / "Cavedog" / "TotalA"));
                   }},
        SearchCase{"EmptyRecordedValueCountsAsNothing",
                   [](FakeHome &h) {
                       // With the value empty, the search must go on as if nothing were recorded
                       // and reach the game in the Wine prefix.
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
                       // The game's program alone is not enough: the folder counts only if it
                       // holds an archive.
                       writeText(folder / "TotalA.exe", "");
                       fs::create_directories(folder / "maps.hpi"); // a folder, not an archive
                       return ""s;
                   }},
        SearchCase{"OtherPrefixNamedByTheEnvironment",
                   [](FakeHome &h) {
                       wineGameInHome(h);
                       // The named prefix does not exist, yet the good game in ~/.wine must not be
                       // found: the variable replaces the default prefix and does not add to it.
                       h.setWinePrefix(h.outside() / "empty-prefix");
                       return ""s;
                   }}),
    [](const auto &info) { return std::string(info.param.name); });

// Damaged or hostile files, each beside a game folder that a too lenient reader would find.
struct DamageCase {
    const char *name;
    // Written to system.reg in each case. The cases that turn the file into something else leave
    // this empty and remove the file in damage.
    std::string systemRegText; // the file, when it is one
    // Runs after the prefix and the game folders are in place, so it can replace parts of them. It
    // stays null where the registry text itself is the damage.
    std::function<void(const fs::path &prefix)> damage = nullptr;
    friend void PrintTo(const DamageCase &c, std::ostream *out) { *out << c.name; }
};

class DamagedFiles : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFiles, GiveNoAnswer)
{
    FakeHome h;
    fs::path prefix = h.home() / ".wine";
    h.prefix(prefix, GetParam().systemRegText);
    FakeHome::game(prefix / "drive_c" / "Cavedog" / "TotalA");
    // The truncated case ends its text after "Cave", in the middle of Cavedog. A reader that
    // accepted a string without its closing quote would look for this folder and find an archive
    // in it.
    FakeHome::game(prefix / "drive_c" / "Cave");
    if (GetParam().damage)
        GetParam().damage(prefix);
    EXPECT_EQ(FakeHome::answer(), "");
}


// The Binary text is split after \x7f because the E that follows is a hexadecimal digit and would
// join the escape; the s suffix keeps the zero byte inside from ending the string. In
// LongerThanTheAnswer the 500 added characters are 250 escaped backslashes, so a reader that
// dropped trailing separators without minding the length would arrive at the game.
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
        DamageCase{"DanglingDriveLink", kGoodReg,
                   [](const fs::path &prefix) {
                       // Creating a link fails if the name is taken, so the old one goes first;
                       // remove deletes the link and not what it points to. The game stays in
                       // drive_c, so a reader that assumed C: to be that folder would still find
                       // it.
                       fs::remove(prefix / "dosdevices" / "c:");
                       fs::create_directory_symlink("../no_drive", prefix / "dosdevices" / "c:");
                   }},
        DamageCase{"LoopingDriveLink", kGoodReg,
                   [](const fs::path &prefix) {
                       // The new link points to itself, so resolving it ends in an error from the
                       // system instead of a folder.
                       fs::remove(prefix / "dosdevices" / "c:");
                       fs::create_directory_symlink("c:", prefix / "dosdevices" / "c:");
                   }},
        DamageCase{"LoopingFolderLink", kGoodReg,
                   [](const fs::path &prefix) {
                       // The folder holds the game, so a plain remove would fail on it. The link
                       // put in its place again names itself.
                       fs::remove_all(prefix / "drive_c" / "Cavedog");
                       fs::create_directory_symlink("Cavedog", prefix / "drive_c" / "Cavedog");
                   }},
        DamageCase{"SystemRegIsAFolder", "",
                   [](const fs::path &prefix) {
                       fs::remove(prefix / "system.reg");
                       // The inner folder keeps system.reg from being empty. Opening a directory
                       // for reading can succeed on Linux, with the error coming at the first
                       // read, so both steps need handling.
                       fs::create_directories(prefix / "system.reg" / "inner");
                   }},
        DamageCase{"SystemRegIsAPipe", "",
                   [](const fs::path &prefix) {
                       fs::remove(prefix / "system.reg");
                       // Opening a pipe for reading normally blocks until a writer comes, so a
                       // reader that did not check the file's type could hang the test. The
                       // assertion returns from this lambda alone; the test body goes on with the
                       // failure recorded.
                       ASSERT_EQ(::mkfifo((prefix / "system.reg").c_str(), 0600), 0);
                   }},
        DamageCase{"SystemRegLinkLoop", "",
                   [](const fs::path &prefix) {
                       fs::remove(prefix / "system.reg");
                       fs::create_symlink("system.reg", prefix / "system.reg");
                   }}),
    [](const auto &info) { return std::string(info.param.name); });

// A prefix swollen by many programs: 50 MiB of keys as Wine writes them, one value longer than the reader
// keeps of a line, and the game's key (below Wow6432Node, as a 32-bit installer leaves it) near the end.
TEST(GameSearchLimits, KeyNearTheEndOfAFiftyMiBRegistryFound)
{
    FakeHome h;
    fs::path prefix = h.prefix(h.home() / ".wine", "");
    {
        // The enclosing block closes the stream, so all of the text is on disk before the size is
        // checked and the search runs.
        std::ofstream out(prefix / "system.reg", std::ios::binary);
        out << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";
        // One block of 64 keys with different numbers, written over and over. Each key has a Dir
        // value of its own, so taking the first Dir without regard to its key gives the wrong
        // folder, and the hex value runs on over a second line.
        std::string block;
        for (int n = 0; n < 64; ++n)
            block += R"([Software\\Classes\\CLSID\\{6BC09691-0CE6-4A1E-A1C2-)" + std::to_string(100000 + n) +
                     R"(}\\InprocServer32] 1734270000
#time=1db4e7a9c5f3e20
@="C:\\windows\\system32\\combase.dll"
"Dir"="C:\\Wrong"
"ThreadingModel"="Both"
"Blob"=hex:de,ad,be,ef,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\
  00,00,00,00

)";
        const size_t fifty = size_t(50) << 20;
        // Whole blocks are written until the count reaches 50 MiB, so the last one may go past it.
        // With the header in front, the file is larger than the limit asserted below.
        for (size_t written = 0; written < fifty; written += block.size())
            out << block;
        // The 200 KiB value stands between the key and its Dir line. A reader that keeps just the
        // start of a long line must still skip to its real end, or it would lose the key or miss
        // the line that follows.
        out << R"([Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total Annihilation] 1)" "\n"
            << "\"DisplayIcon\"=\"" << std::string(200 * 1024, 'i') << "\"\n"
            << kWineDirLine << "\n\n"
            << R"([Software\\Wow6432Node\\Wine] 1)" "\n\"Version\"=\"wine-8.0\"\n";
    }
    ASSERT_GT(fs::file_size(prefix / "system.reg"), uint64_t(50) << 20);
    EXPECT_EQ(FakeHome::answer(), FakeHome::real(FakeHome::game(prefix / "drive_c" / "Cavedog" / "TotalA")));
}

// A huge file is not refused: the key near its start is found.
TEST(GameSearchLimits, KeyBeforeTheLimitOfAHugeFileFound)
{
    FakeHome h;
    // The key comes first and 9 MiB of comment follows. The newline at 2 MiB divides it into one
    // line of 2 MiB and one of nearly 7 MiB, neither of which may spoil the answer already read.
    std::string text = kGoodReg + std::string((9 << 20), ';').replace((2 << 20), 1, "\n");
    fs::path prefix = h.prefix(h.home() / ".wine", text);
    EXPECT_EQ(FakeHome::answer(), FakeHome::real(FakeHome::game(prefix / "drive_c" / "Cavedog" / "TotalA")));
}

// Steam's list: damaged files add no library, and the list is read only up to its limit.
TEST(GameSearchLimits, DamagedOrHugeLibraryListsAddNoLibrary)
{
    // Each function turns a good list into a damaged one. The last puts exactly 1 MiB in front of
    // it, a "//" comment and then newlines, so the list itself is intact but starts where reading
    // has stopped.
    const std::vector<std::pair<const char *, std::function<std::string(const std::string &)>>> cases = {
        {"Truncated", [](const std::string &list) { return list.substr(0, list.size() - 4); }},
        {"Binary", [](const std::string &list) { return "\0\x01\x02"s + list; }},
        {"Unbalanced", [](const std::string &list) { return "{" + list; }},
        {"PastTheReadLimit",
         [](const std::string &list) { return std::string(1 << 20, '\n').replace(0, 2, "//") + list; }},
    };
    for (const auto &[name, damage] : cases) {
        SCOPED_TRACE(name);
        FakeHome h;
        fs::path library = h.outside() / "library";
        // The game is really there, so a reader that believed the damaged list would return it and
        // fail the test.
        steamGame(library);
        // The Steam folder in the home holds this list and no game, so the list is the one way to
        // the library outside.
        writeText(h.home() / ".local" / "share" / "Steam" / "steamapps" / "libraryfolders.vdf",
                  damage(steamLibraryList({library})));
        EXPECT_EQ(FakeHome::answer(), "");
    }
}

} // namespace

namespace {

std::string hint()
{
    // Large enough for the whole hint in these cases. If it were not, the returned length would
    // exceed the text and the check below would fail.
    char buffer[4096];
    const int32_t length = GetTADirectoryHint(buffer, int32_t(sizeof buffer));
    EXPECT_EQ(length, int32_t(std::strlen(buffer)));
    return buffer;
}

// Ends in "in " because the test adds the word CONFIG, which then becomes the path of the registry
// file.
const std::string kHowToSet =
    "set it with \"Change TA install Path\" in Visual Prospectra's Options menu, or as Dir=FOLDER under "
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total Annihilation] in ";

struct HintCase {
    const char *name;
    // Lays out the home folder; returns the hint expected, with HOME, CONFIG and SET for the home folder,
    // the registry file and the words on how to set the folder ("" when there is nothing to tell).
    std::function<std::string(FakeHome &)> layOut;
    friend void PrintTo(const HintCase &c, std::ostream *out) { *out << c.name; }
};

class GameDirectoryHint : public testing::TestWithParam<HintCase> {};

TEST_P(GameDirectoryHint, TellsWhyAndWhere)
{
    FakeHome h;
    std::string expected = GetParam().layOut(h);
    // The order counts: the text for SET ends in CONFIG, so SET has to be replaced before CONFIG.
    // Each search resumes after the inserted text, so a path that contained the word itself could
    // not make the loop run forever.
    for (const auto &[word, text] : {std::pair<std::string, std::string>{"SET", kHowToSet + "CONFIG"},
                                     {"CONFIG", h.registryFile()},
                                     {"HOME", h.home().string()}})
        for (size_t at = expected.find(word); at != std::string::npos; at = expected.find(word, at + text.size()))
            expected.replace(at, word.size(), text);
    EXPECT_EQ(hint(), expected);
}

// The opening used when nothing is recorded and no game is found. Places are named in search
// order, and reasons for a particular place are added after it.
const std::string kSearched = "No game directory: none recorded in CONFIG, and no game found in the Wine prefix "
                              "HOME/.wine, the Steam library HOME/.steam/steam or the Steam library "
                              "HOME/.local/share/Steam";

INSTANTIATE_TEST_SUITE_P(
    Cases, GameDirectoryHint,
    testing::Values(
        HintCase{"NothingAnywhere", [](FakeHome &) { return kSearched + "; SET"; }},
        HintCase{"RecordedFolderGone",
                 [](FakeHome &h) {
                     // GetTADirectory returns such a folder without looking at it; the hint is
                     // where the user learns that it does not exist.
                     h.recordInRegistryFile("/no/such/TotalA");
                     return "No game directory: /no/such/TotalA, recorded in CONFIG, does not exist; SET"s;
                 }},
        HintCase{"RecordedFolderIsAFile",
                 [](FakeHome &h) {
                     writeText(h.outside() / "TotalA.exe", "");
                     h.recordInRegistryFile((h.outside() / "TotalA.exe").string());
                     return "No game directory: " + (h.outside() / "TotalA.exe").string() +
                            ", recorded in CONFIG, is not a folder; SET";
                 }},
        HintCase{"RecordedFolderBehindALinkLoop",
                 [](FakeHome &h) {
                     fs::create_directories(h.outside());
                     // The target is relative to the folder the link lies in, so the link names
                     // itself. The reason in brackets is the system's own text for that error.
                     fs::create_directory_symlink("loop", h.outside() / "loop");
                     h.recordInRegistryFile((h.outside() / "loop").string());
                     return "No game directory: " + (h.outside() / "loop").string() +
                            ", recorded in CONFIG, cannot be reached (Too many levels of symbolic links); SET";
                 }},
        HintCase{"RecordedFolderUnreadable",
                 [](FakeHome &h) {
                     h.recordInRegistryFile(h.lockedFolder(h.outside() / "locked").string());
                     // Permissions do not hold back the super-user, so under that account the
                     // folder is readable and the expected hint is empty.
                     if (::geteuid() == 0)
                         return ""s; // the super-user reads every folder: nothing to tell, as for a good one
                     return "No game directory: " + (h.outside() / "locked").string() +
                            ", recorded in CONFIG, cannot be read (Permission denied); SET";
                 }},
        HintCase{"QuotedRecordAfterAByteOrderMark",
                 [](FakeHome &h) {
                     // Written directly because recordInRegistryFile gives the plain form. The
                     // byte order mark may not hide the key's line, and neither the quotes nor the
                     // carriage return may end up in the path the hint shows.
                     writeText(h.registryFile(), "\xEF\xBB\xBF[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\"
                                                 "CurrentVersion\\Uninstall\\Total Annihilation]\r\n"
                                                 "Dir=\"/no/such/TotalA\"\r\n");
                     return "No game directory: /no/such/TotalA, recorded in CONFIG, does not exist; SET"s;
                 }},
        // A recorded folder that can be read is the user's choice, archives or not.
        HintCase{"RecordedFolderWithoutArchives",
                 [](FakeHome &h) {
                     fs::create_directories(h.outside() / "loose");
                     h.recordInRegistryFile((h.outside() / "loose").string());
                     return ""s;
                 }},
        HintCase{"GameFoundInWine",
                 [](FakeHome &h) {
                     wineGameInHome(h);
                     return ""s;
                 }},
        HintCase{"WineFolderGone",
                 [](FakeHome &h) {
                     // The prefix is made without the game's folder. The hint gives both the
                     // recorded Windows path and the path it was translated to, which goes through
                     // the dosdevices link for the drive.
                     h.prefix(h.home() / ".wine", wineSystemReg(kWineDirLine));
                     return kSearched + "; the Wine prefix HOME/.wine records C:\\Cavedog\\TotalA, but "
                                        "HOME/.wine/dosdevices/c:/Cavedog/TotalA does not exist; SET";
                 }},
        HintCase{"WineFolderWithoutArchive",
                 [](FakeHome &h) {
                     fs::path prefix = h.prefix(h.home() / ".wine", wineSystemReg(kWineDirLine));
                     // The translated path in the hint has CAVEDOG as on disk, while the recorded
                     // path keeps the spelling of the registry.
                     writeText(prefix / "drive_c" / "CAVEDOG" / "TotalA" / "readme.txt", "");
                     return kSearched + "; the Wine prefix HOME/.wine records C:\\Cavedog\\TotalA, but "
                                        "HOME/.wine/dosdevices/c:/CAVEDOG/TotalA holds no game archive; SET";
                 }},
        HintCase{"WinePathOutsideTheDrives",
                 [](FakeHome &h) {
                     // Undoubled, the value reads \\server\TA, a network path without a drive
                     // letter. No folder of the prefix corresponds to it, so the hint quotes the
                     // record and gives no translated path.
                     h.prefix(h.home() / ".wine", wineSystemReg(R"("Dir"="\\\\server\\TA")"));
                     return kSearched +
                            "; the Wine prefix HOME/.wine records \\\\server\\TA, but that is no folder of the "
                            "prefix; SET";
                 }},
        HintCase{"SteamFolderIsAFile",
                 [](FakeHome &h) {
                     fs::path steam = h.home() / ".local" / "share" / "Steam";
                     // Puts a plain file where the game's folder should be, which must be told
                     // apart from a library that simply lacks the game.
                     writeText(steam / "steamapps" / "common" / "Total Annihilation", "");
                     return kSearched + "; the Steam library HOME/.local/share/Steam has "
                                        "HOME/.local/share/Steam/steamapps/common/Total Annihilation, but it is "
                                        "not a folder; SET";
                 }},
        HintCase{"SecondSteamLibraryNamed",
                 [](FakeHome &h) {
                     fs::path steam = h.home() / ".steam" / "steam";
                     // The list leaves out the Steam folder it lies in, yet the hint still names
                     // that folder. The library from the list comes right after it, ahead of the
                     // one in .local/share.
                     writeText(steam / "steamapps" / "libraryfolders.vdf", steamLibraryList({h.home() / "games"}));
                     return "No game directory: none recorded in CONFIG, and no game found in the Wine prefix "
                            "HOME/.wine, the Steam library HOME/.steam/steam, the Steam library HOME/games or the "
                            "Steam library HOME/.local/share/Steam; SET"s;
                 }}),
    [](const auto &info) { return std::string(info.param.name); });

// The whole hint even for a buffer that is too small: the length says how much room to ask with.
TEST(GameDirectoryHintBuffer, CutToTheBufferWithTheWholeLength)
{
    // An empty home makes sure there is something to tell; with a game found, the hint would be
    // empty and nothing could be cut.
    FakeHome h;
    const std::string whole = hint();
    char small[16];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(GetTADirectoryHint(small, int32_t(sizeof small)), int32_t(whole.size()));
    // Of the 16 bytes one is for the terminator, which leaves 15 characters. The return value
    // above is still the length of the whole hint, so a caller can compare it with its buffer and
    // ask again with one byte more than that.
    EXPECT_EQ(std::string(small), whole.substr(0, 15));
    // Without a buffer, or with no room in it, the result is 0 and not the length needed, so the
    // size cannot be asked for with a null pointer.
    EXPECT_EQ(GetTADirectoryHint(nullptr, 10), 0);
    EXPECT_EQ(GetTADirectoryHint(small, 0), 0);
}

} // namespace
