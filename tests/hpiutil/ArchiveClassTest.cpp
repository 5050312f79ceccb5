// The C++ owners of the library's handles give each handle back exactly once, also after a move, and work
// the same through the linked entry points and through a table of the program's own.
#include "tests/common/TempDir.h"
#include "hpiutil/Archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <type_traits>

using namespace prospectra;

namespace {

using prospectra::Archive;
using prospectra::ArchiveBuild;
using prospectra::ArchivedFile;
using prospectra::ArchiveEntryPoints;

// One owner per handle: a copy would give the handle back twice.
static_assert(!std::is_copy_constructible_v<Archive> && std::is_nothrow_move_constructible_v<Archive>);
static_assert(!std::is_copy_constructible_v<ArchivedFile> && std::is_nothrow_move_constructible_v<ArchivedFile>);
static_assert(!std::is_copy_constructible_v<ArchiveBuild> && std::is_nothrow_move_constructible_v<ArchiveBuild>);

std::string packOne(const TempDir &dir, const std::string &text) {
    const std::string path = dir.file("one.hpi");
    ArchiveBuild build = ArchiveBuild::create(path);
    EXPECT_TRUE(build);
    EXPECT_TRUE(build.addDirectory("maps"));
    EXPECT_TRUE(build.addFileFromMemory("maps\\a.tnt", text.data(), int32_t(text.size())));
    EXPECT_TRUE(build.pack(HPI_METHOD_ZLIB));
    EXPECT_FALSE(build);
    return path;
}

TEST(ArchiveClass, ClosesItsHandleOnceAndAMoveTakesItAlong) {
    TempDir dir;
    const std::string path = packOne(dir, "hello");
    uint32_t handle = 0;
    {
        Archive source = Archive::open(path);
        ASSERT_TRUE(source);
        handle = source.handle();
        Archive moved = std::move(source);
        EXPECT_FALSE(source);
        EXPECT_EQ(moved.handle(), handle);
        Archive assigned;
        assigned = std::move(moved);
        EXPECT_FALSE(moved);
        ASSERT_TRUE(assigned);
        char name[HPI_MAX_NAME] = {};
        int32_t type = 0, size = 0;
        EXPECT_NE(assigned.dir(0, "maps", name, &type, &size), 0);
        EXPECT_STREQ(name, "a.tnt");
        EXPECT_EQ(size, 5);
    }
    // Closed by the last owner: the library no longer knows the handle.
    EXPECT_EQ(HPIClose(handle), 0);
    EXPECT_FALSE(Archive::open(dir.file("missing.hpi")));
}

TEST(ArchiveClass, GivesAFileBlockBackOnceWithItsSize) {
    TempDir dir;
    const std::string path = packOne(dir, "hello");
    Archive archive = Archive::open(path);
    ASSERT_TRUE(archive);
    char *block = nullptr;
    {
        ArchivedFile file = archive.openFile("MAPS\\A.TNT");
        ASSERT_TRUE(file);
        EXPECT_STREQ(file.data(), "hello");
        EXPECT_EQ(file.size(), 5);
        block = const_cast<char *>(file.data());
        ArchivedFile moved = std::move(file);
        EXPECT_FALSE(file);
        EXPECT_EQ(moved.data(), block);
    }
    EXPECT_EQ(HPICloseFile(block), 0);
    EXPECT_FALSE(archive.openFile("maps\\absent.tnt"));
    EXPECT_FALSE(archive.openFile("maps"));
}

TEST(ArchiveClass, ABuildGivenUpWritesNothing) {
    TempDir dir;
    const std::string path = dir.file("never.hpi");
    {
        ArchiveBuild build = ArchiveBuild::create(path);
        ASSERT_TRUE(build);
        EXPECT_TRUE(build.addFileFromMemory("a.txt", "x", 1));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A program that binds the library at run time hands in its own table: every call goes through it.
int g_closes = 0;
int g_blocksGiven = 0;

TEST(ArchiveClass, CallsGoThroughTheTableItWasMadeWith) {
    TempDir dir;
    const std::string path = packOne(dir, "hello");
    ArchiveEntryPoints table = prospectra::linkedArchiveLibrary();
    table.HPIClose = [](uint32_t hpi) { ++g_closes; return ::HPIClose(hpi); };
    table.HPICloseFile = [](char *data) { ++g_blocksGiven; return ::HPICloseFile(data); };
    g_closes = g_blocksGiven = 0;
    {
        Archive archive = Archive::open(path, table);
        ASSERT_TRUE(archive);
        ArchivedFile file = archive.openFile("maps\\a.tnt");
        ASSERT_TRUE(file);
        ArchivedFile other = archive.openFile("maps\\a.tnt");
        other = std::move(file); // gives other's first block back
        EXPECT_EQ(g_blocksGiven, 1);
    }
    EXPECT_EQ(g_blocksGiven, 2);
    EXPECT_EQ(g_closes, 1);
}

} // namespace
