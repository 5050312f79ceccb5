// hpitool as its users run it: pack a folder, list it, extract it again; failures exit non-zero with a
// message.
#include "tests/common/HandMadeArchive.h"
#include "tests/common/ByteFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Arguments are the test's own temporary paths, quoted for the shell.
ToolRun hpitool(const TempDir &dir, const std::string &arguments)
{
    std::string tool = std::string(PROSPECTRA_BIN_DIR) + "/hpitool";
    std::string command = "'" + tool + "' " + arguments + " >'" + dir.file("stdout") + "' 2>'" + dir.file("stderr") + "'";
    int raw = std::system(command.c_str());
    auto text = [](const std::string &path) {
        auto bytes = readBytes(path);
        return std::string(bytes.begin(), bytes.end());
    };
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text(dir.file("stdout")), text(dir.file("stderr"))};
}

std::string q(const std::string &path)
{
    return "'" + path + "'";
}

void makeFolder(const TempDir &dir)
{
    fs::create_directories(dir.path() / "src/units/sub");
    fs::create_directories(dir.path() / "src/empty");
    writeBytes(dir.file("src/units/ARMCOM.fbi"), std::vector<uint8_t>(70000, 'u'));
    writeBytes(dir.file("src/units/sub/x.bin"), {0, 1, 2});
    writeBytes(dir.file("src/readme.txt"), {'h', 'i'});
}

class ToolRoundTrip : public testing::TestWithParam<std::string> {};

TEST_P(ToolRoundTrip, PackListExtract)
{
    TempDir dir;
    makeFolder(dir);
    ToolRun pack = hpitool(dir, "pack " + GetParam() + " " + q(dir.file("src")) + " " + q(dir.file("a.ufo")));
    ASSERT_EQ(pack.status, 0) << pack.err;
    ToolRun list = hpitool(dir, "list " + q(dir.file("a.ufo")));
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, "         2  readme.txt\n"
                        "     70000  units\\ARMCOM.fbi\n"
                        "         3  units\\sub\\x.bin\n");
    ToolRun extract = hpitool(dir, "extract " + q(dir.file("a.ufo")) + " " + q(dir.file("out")));
    ASSERT_EQ(extract.status, 0) << extract.err;
    for (const char *file : {"readme.txt", "units/ARMCOM.fbi", "units/sub/x.bin"})
        EXPECT_EQ(readBytes(dir.file(std::string("out/") + file)), readBytes(dir.file(std::string("src/") + file)))
            << file;
    EXPECT_TRUE(fs::is_directory(dir.file("out/empty"))) << "an empty folder of the archive";
    ToolRun one = hpitool(dir, "extract " + q(dir.file("a.ufo")) + " " + q(dir.file("one")) + " 'UNITS\\SUB\\X.BIN'");
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_TRUE(fs::exists(dir.file("one/UNITS/SUB/X.BIN")));
}

INSTANTIATE_TEST_SUITE_P(Options, ToolRoundTrip,
                         testing::Values("", "--method stored", "--method=lz77 --key 0x7d --encrypt-chunks off",
                                         "--method 2 --key=255 --encrypt-chunks"));

struct FailureCase {
    const char *name;
    std::string arguments; // "@" stands for the temporary folder
    int status;
    std::string message;
};

class ToolFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ToolFailure, ExitsNonZeroWithMessage)
{
    TempDir dir;
    // An archive whose directory "d" is renamed "." and whose file "f.txt" is renamed "f/txt".
    std::vector<uint8_t> unsafe = handMadeArchive();
    unsafe[37] = '.';
    unsafe[57] = '/';
    writeBytes(dir.file("unsafe.hpi"), unsafe);
    auto expand = [&](std::string text) {
        for (size_t at; (at = text.find('@')) != std::string::npos;)
            text.replace(at, 1, dir.path().string());
        return text;
    };
    ToolRun run = hpitool(dir, expand(GetParam().arguments));
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_NE(run.err.find(expand(GetParam().message)), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir.file("out/f/txt")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolFailure,
    testing::Values(FailureCase{"NoCommand", "", 2, "no command given"},
                    FailureCase{"UnknownCommand", "unpack x", 2, "unknown command 'unpack'"},
                    FailureCase{"BadMethod", "pack --method rle @ @/a.hpi", 2, "bad value 'rle' for --method"},
                    FailureCase{"BadKey", "pack --key 256 @ @/a.hpi", 2, "bad value '256' for --key"},
                    FailureCase{"KeyOfSignAndDigit", "pack --key +7 @ @/a.hpi", 2, "bad value '+7' for --key"},
                    FailureCase{"KeyOfHexPrefixOnly", "pack --key 0x @ @/a.hpi", 2, "bad value '0x' for --key"},
                    FailureCase{"MissingArchive", "list '@/none.hpi'", 1, "cannot open archive"},
                    FailureCase{"MissingFolder", "pack '@/none' '@/a.hpi'", 1, "not a folder"},
                    FailureCase{"AbsentInnerFile", "extract '@/unsafe.hpi' '@/out' nothere.txt", 1,
                                "'nothere.txt' not found in @/unsafe.hpi"},
                    FailureCase{"SeparatorsOnly", "extract '@/unsafe.hpi' '@/out' '/'", 1, "'/' not found"},
                    FailureCase{"UnsafeInnerPath", "extract '@/unsafe.hpi' '@/out'", 1, "refusing unsafe inner path '.\\f/txt'"}),
    [](const auto &info) { return std::string(info.param.name); });

// A tree that community archives hold and the library's writer never makes: sibling folders whose names
// differ in case only, and an empty folder.
std::vector<uint8_t> twinArchive()
{
    return handMadeTree({{"features\\corpses\\armcom_dead.tdf", "lower"},
                         {"features\\Corpses\\ARMIMR_dead.tdf", "upper"},
                         {"features\\Corpses\\z.tdf", "z"},
                         {"maps\\", ""}});
}

struct ExtractCase {
    const char *name;
    std::string innerPaths;
    std::vector<std::pair<std::string, std::string>> files; // path under the destination, content
    std::vector<std::string> folders;                      // empty folders expected
    std::vector<std::string> absent;
};

class ToolExtract : public testing::TestWithParam<ExtractCase> {};

TEST_P(ToolExtract, WritesWhatTheTreeHolds)
{
    TempDir dir;
    writeBytes(dir.file("twins.ufo"), twinArchive());
    ToolRun run =
        hpitool(dir, "extract " + q(dir.file("twins.ufo")) + " " + q(dir.file("out")) + " " + GetParam().innerPaths);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const auto &[path, content] : GetParam().files) {
        auto bytes = readBytes(dir.file("out/" + path));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content) << path;
    }
    for (const std::string &folder : GetParam().folders)
        EXPECT_TRUE(fs::is_directory(dir.file("out/" + folder))) << folder;
    for (const std::string &path : GetParam().absent)
        EXPECT_FALSE(fs::exists(dir.file("out/" + path))) << path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolExtract,
    testing::Values(
        ExtractCase{"Everything",
                    "",
                    {{"features/corpses/armcom_dead.tdf", "lower"},
                     {"features/Corpses/ARMIMR_dead.tdf", "upper"},
                     {"features/Corpses/z.tdf", "z"}},
                    {"maps"},
                    {}},
        ExtractCase{"FileOfTheSecondTwin",
                    "'features\\Corpses\\ARMIMR_dead.tdf'",
                    {{"features/Corpses/ARMIMR_dead.tdf", "upper"}},
                    {},
                    {"features/corpses", "maps"}},
        ExtractCase{"SlashesSeparate", "'features/Corpses//z.tdf'", {{"features/Corpses/z.tdf", "z"}}, {}, {}},
        ExtractCase{"OtherCaseFindsTheFirstTwin",
                    "'FEATURES\\CORPSES\\armcom_dead.tdf'",
                    {{"FEATURES/CORPSES/armcom_dead.tdf", "lower"}},
                    {},
                    {}},
        ExtractCase{"FolderWithItsContents",
                    "features/Corpses",
                    {{"features/Corpses/ARMIMR_dead.tdf", "upper"}, {"features/Corpses/z.tdf", "z"}},
                    {},
                    {"features/corpses"}},
        ExtractCase{"EmptyFolder", "maps/", {}, {"maps"}, {"features"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A file that cannot be extracted leaves no folder made for it; a folder that was there stays.
TEST(ToolExtractFailure, RemovesTheFoldersItMade)
{
    for (bool destinationExists : {false, true}) {
        SCOPED_TRACE(destinationExists ? "destination there" : "no destination");
        TempDir dir;
        std::vector<uint8_t> damaged = handMadeArchive();
        damaged[handmade::kChunk + 15] ^= 1; // checksum
        writeBytes(dir.file("damaged.hpi"), damaged);
        if (destinationExists)
            fs::create_directory(dir.path() / "out");
        for (const char *named : {"", " d/f.txt"}) {
            ToolRun run =
                hpitool(dir, "extract " + q(dir.file("damaged.hpi")) + " " + q(dir.file("out")) + std::string(named));
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.err.find("cannot extract 'd\\f.txt' to " + dir.file("out/d/f.txt") +
                                   ": its data in the archive is damaged\n"),
                      std::string::npos)
                << run.err;
            EXPECT_EQ(fs::exists(dir.path() / "out"), destinationExists);
            EXPECT_FALSE(fs::exists(dir.path() / "out/d"));
        }
    }
}

// A file that cannot be written is named with the system's reason.
TEST(ToolExtractFailure, UnwritableFileIsNamedWithTheReason)
{
    TempDir dir;
    writeBytes(dir.file("good.hpi"), handMadeArchive());
    fs::create_directories(dir.path() / "out/d/f.txt/inside"); // a folder in the file's place
    ToolRun run = hpitool(dir, "extract " + q(dir.file("good.hpi")) + " " + q(dir.file("out")));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "hpitool: cannot extract 'd\\f.txt' to " + dir.file("out/d/f.txt") + ": Is a directory\n");
    EXPECT_TRUE(fs::is_directory(dir.path() / "out/d/f.txt/inside"));
}

// --key reads decimal even with a leading zero, or hex after 0x; the key lands in the header.
TEST(ToolKey, DecimalOrHex)
{
    const std::vector<std::pair<std::string, int>> cases = {{"077", 77}, {"0x7d", 0x7d}, {"255", 255}, {"0", 0}};
    for (const auto &[text, key] : cases) {
        TempDir dir;
        fs::create_directory(dir.path() / "src");
        writeBytes(dir.file("src/a.txt"), {'a'});
        ToolRun run = hpitool(dir, "pack --key " + text + " " + q(dir.file("src")) + " " + q(dir.file("a.hpi")));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(readBytes(dir.file("a.hpi")).at(12), key) << text;
    }
}

// Paths end where the archive readers' name buffers do: the longest fits, one byte more is refused and named,
// and no archive is written.
TEST(ToolPack, InnerPathLengthLimit)
{
    const std::string folder(200, 'd');
    for (size_t length : {259, 260}) {
        TempDir dir;
        fs::create_directories(dir.path() / "src" / folder);
        std::string file(length - folder.size() - 1, 'f');
        writeBytes(dir.file("src/" + folder + "/" + file), {'x'});
        ToolRun run = hpitool(dir, "pack " + q(dir.file("src")) + " " + q(dir.file("a.hpi")));
        if (length == 259) {
            ASSERT_EQ(run.status, 0) << run.err;
            ToolRun extract = hpitool(dir, "extract " + q(dir.file("a.hpi")) + " " + q(dir.file("out")));
            EXPECT_EQ(extract.status, 0) << extract.err;
            EXPECT_EQ(readBytes(dir.file("out/" + folder + "/" + file)), std::vector<uint8_t>{'x'});
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.err.find("longer than 259 bytes"), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("'" + folder + "\\" + file + "'"), std::string::npos) << run.err;
            EXPECT_FALSE(fs::exists(dir.file("a.hpi")));
        }
    }
}

// A source that cannot be read is named with the reason, not reported as a failure to write the archive.
TEST(ToolPack, UnreadableSourceIsNamed)
{
    struct Case {
        const char *name;
        std::string target; // of a symbolic link in the folder; "" for a file nobody may read
        std::string reason;
    };
    for (const Case &c : {Case{"link to itself", "bad", "Too many levels of symbolic links"},
                          Case{"dangling link", "nothere", "No such file or directory"},
                          Case{"memory of the reading process", "/proc/self/mem", "Input/output error"},
                          Case{"no permission", "", "Permission denied"}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directory(dir.path() / "src");
        writeBytes(dir.file("src/good.txt"), {'g'});
        if (c.target.empty()) {
            if (geteuid() == 0)
                continue; // permissions do not stop root
            writeBytes(dir.file("src/bad"), {'b'});
            fs::permissions(dir.file("src/bad"), fs::perms::none);
        } else
            fs::create_symlink(c.target, dir.path() / "src/bad");
        ToolRun run = hpitool(dir, "pack " + q(dir.file("src")) + " " + q(dir.file("a.hpi")));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "hpitool: cannot read " + dir.file("src/bad") + ": " + c.reason + "\n");
        EXPECT_FALSE(fs::exists(dir.file("a.hpi")));
    }
}

} // namespace
