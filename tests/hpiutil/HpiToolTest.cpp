// hpitool as its users run it: pack a folder, list it, extract it again; failures exit non-zero with a
// message.
#include "HandMadeArchive.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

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
    // PROSPECTRA_BIN_DIR has to be defined by the build as a string literal.
    std::string tool = std::string(PROSPECTRA_BIN_DIR) + "/hpitool";
    // The arguments are inserted unquoted so that one string can carry several; callers quote
    // paths themselves. Each run overwrites the two output files, so they are read before the next
    // one.
    std::string command = "'" + tool + "' " + arguments + " >'" + dir.file("stdout") + "' 2>'" + dir.file("stderr") + "'";
    int raw = std::system(command.c_str());
    auto text = [](const std::string &path) {
        auto bytes = readBytes(path);
        return std::string(bytes.begin(), bytes.end());
    };
    // system() returns a wait status, not the exit code, so it has to be unpacked. The -1 for an
    // abnormal end cannot equal a real exit code.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text(dir.file("stdout")), text(dir.file("stderr"))};
}

// Works for paths that contain no single quote themselves.
std::string q(const std::string &path)
{
    return "'" + path + "'";
}

void makeFolder(const TempDir &dir)
{
    fs::create_directories(dir.path() / "src/units/sub");
    fs::create_directories(dir.path() / "src/empty");
    // 70000 bytes do not fit in one chunk of 65536, so this file also covers joining chunks again.
    writeBytes(dir.file("src/units/ARMCOM.fbi"), std::vector<uint8_t>(70000, 'u'));
    writeBytes(dir.file("src/units/sub/x.bin"), {0, 1, 2});
    writeBytes(dir.file("src/readme.txt"), {'h', 'i'});
}

class ToolRoundTrip : public testing::TestWithParam<std::string> {};

TEST_P(ToolRoundTrip, PackListExtract)
{
    TempDir dir;
    makeFolder(dir);
    // The options are spliced in as shell text, so one parameter can hold several words or none.
    ToolRun pack = hpitool(dir, "pack " + GetParam() + " " + q(dir.file("src")) + " " + q(dir.file("a.ufo")));
    // Fatal, because the later steps need the archive.
    ASSERT_EQ(pack.status, 0) << pack.err;
    ToolRun list = hpitool(dir, "list " + q(dir.file("a.ufo")));
    EXPECT_EQ(list.status, 0);
    // Sizes are right-aligned in ten columns and inner paths use backslashes. The folder src/empty
    // gets no line.
    EXPECT_EQ(list.out, "         2  readme.txt\n"
                        "     70000  units\\ARMCOM.fbi\n"
                        "         3  units\\sub\\x.bin\n");
    ToolRun extract = hpitool(dir, "extract " + q(dir.file("a.ufo")) + " " + q(dir.file("out")));
    ASSERT_EQ(extract.status, 0) << extract.err;
    for (const char *file : {"readme.txt", "units/ARMCOM.fbi", "units/sub/x.bin"})
        EXPECT_EQ(readBytes(dir.file(std::string("out/") + file)), readBytes(dir.file(std::string("src/") + file)))
            << file;
    // The name is looked up without regard to case, but the file is written under the spelling
    // asked for, as the check below expects.
    ToolRun one = hpitool(dir, "extract " + q(dir.file("a.ufo")) + " " + q(dir.file("one")) + " 'UNITS\\SUB\\X.BIN'");
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_TRUE(fs::exists(dir.file("one/UNITS/SUB/X.BIN")));
}

// Covers values given after a space or after "=", the method by name or number, and the key in hex
// or decimal (0x7d is 125). In the last set --encrypt-chunks has no value, so the folder path
// after it must not be taken as one.
INSTANTIATE_TEST_SUITE_P(Options, ToolRoundTrip,
                         testing::Values("", "--method stored", "--method=lz77 --key 0x7d --encrypt-chunks off",
                                         "--method 2 --key=255 --encrypt-chunks"));

struct FailureCase {
    const char *name;
    std::string arguments; // "@" stands for the temporary folder
    // In these cases 2 is for a wrong command line and 1 for work that failed.
    int status;
    // A part of the error output, not the whole of it.
    std::string message;
};

class ToolFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ToolFailure, ExitsNonZeroWithMessage)
{
    TempDir dir;
    // An archive whose directory "d" is renamed "." and whose file "f.txt" is renamed "f/txt".
    std::vector<uint8_t> unsafe = handMadeArchive();
    // Single bytes are overwritten, so name lengths and the offsets in the archive stay valid and
    // only the names become unusable.
    unsafe[37] = '.';
    unsafe[57] = '/';
    writeBytes(dir.file("unsafe.hpi"), unsafe);
    std::string arguments = GetParam().arguments;
    // Replaces one "@" per round, so "pack --key 256 @ @/a.hpi" takes two rounds.
    for (size_t at; (at = arguments.find('@')) != std::string::npos;)
        arguments.replace(at, 1, dir.path().string());
    ToolRun run = hpitool(dir, arguments);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    // The slash inside the name must not turn into a subfolder on disk. In the other cases this
    // holds trivially.
    EXPECT_FALSE(fs::exists(dir.file("out/f/txt")));
}

// The key 256 is the first value above one byte. AbsentInnerFile uses the same altered archive, so
// a name that is not found must be reported as such, without the unsafe entry getting in the way.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolFailure,
    testing::Values(FailureCase{"NoCommand", "", 2, "no command given"},
                    FailureCase{"UnknownCommand", "unpack x", 2, "unknown command 'unpack'"},
                    FailureCase{"BadMethod", "pack --method rle @ @/a.hpi", 2, "bad value 'rle' for --method"},
                    FailureCase{"BadKey", "pack --key 256 @ @/a.hpi", 2, "bad value '256' for --key"},
                    FailureCase{"MissingArchive", "list '@/none.hpi'", 1, "cannot open archive"},
                    FailureCase{"MissingFolder", "pack '@/none' '@/a.hpi'", 1, "not a folder"},
                    FailureCase{"AbsentInnerFile", "extract '@/unsafe.hpi' '@/out' nothere.txt", 1, "cannot extract 'nothere.txt'"},
                    FailureCase{"UnsafeInnerPath", "extract '@/unsafe.hpi' '@/out'", 1, "refusing unsafe inner path '.\\f/txt'"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
