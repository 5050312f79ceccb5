// The system's file calls behind FileAccess.h: a file's size and change time as the batch's stamps keep
// them, and the one-write append that the totals lines of several runs share a file through.
#include "base/FileAccess.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace prospectra;

namespace {

std::string contentOf(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FileSizeAndTime, GivesTheSizeAndTheChangeTimeToTheNanosecond) {
    TempDir dir;
    const std::string file = dir.file("map.hpi");
    std::ofstream(file, std::ios::binary) << std::string(1234, 'x');
#ifdef _WIN32
    // A time with every digit of its 100-nanosecond steps (Windows keeps no finer) set, well past 2038,
    // counted from 1601 as Windows does.
    const uint64_t steps = uint64_t(4102444800) * 10000000 + 1234567 + uint64_t(116444736000000000);
    const FILETIME written{DWORD(steps), DWORD(steps >> 32)};
    HANDLE handle = CreateFileA(file.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(handle, nullptr, nullptr, &written));
    CloseHandle(handle);
    const int64_t nanoseconds = 123456700;
#else
    // A time with every digit of its nanoseconds set, well past 2038.
    const timespec times[2] = {{0, UTIME_OMIT}, {4102444800, 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    const int64_t nanoseconds = 123456789;
#endif

    const std::optional<FileTimes> found = fileSizeAndTime(file);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size, 1234u);
    EXPECT_EQ(found->modifiedNanoseconds, int64_t(4102444800) * 1000000000 + nanoseconds);
    EXPECT_FALSE(fileSizeAndTime(dir.file("missing.hpi")));
}

TEST(AppendInOneWrite, CreatesAppendsAndSaysWhatFailed) {
    TempDir dir;
    const std::string file = dir.file("totals.json");
    EXPECT_EQ(appendInOneWrite(file, "{\"a\":1}\n"), Appended::whole);
    EXPECT_EQ(appendInOneWrite(file, "{\"b\":2}\n"), Appended::whole);
    EXPECT_EQ(contentOf(file), "{\"a\":1}\n{\"b\":2}\n");

    struct Case {
        std::string path;
        Appended expected;
    };
    const Case cases[] = {
        {dir.path().string(), Appended::notOpened},          // a folder
        {dir.file("no/such/folder/t.json"), Appended::notOpened},
    };
    for (const Case &c : cases)
        EXPECT_EQ(appendInOneWrite(c.path, "line\n"), c.expected) << c.path;
    if (std::filesystem::exists("/dev/full")) { // a device that takes no byte
        EXPECT_EQ(appendInOneWrite("/dev/full", "line\n"), Appended::notWhole);
    }
}

} // namespace
