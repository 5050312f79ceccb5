// A folder's entries as the system lists them: what each is, and whether it is reached through a link.
#include <gtest/gtest.h>

#include "base/FolderListing.h"
#include "base/SystemPath.h"

#include "tests/common/TempDir.h"

#include <algorithm>
#include <fstream>

using namespace prospectra;

namespace fs = std::filesystem;

namespace {

// Builds a small folder on disk and compares its listing with a table of names, types and link
// flags, then checks that a missing folder is reported through the error code with an empty list.
TEST(FolderListing, EveryEntryWithItsType)
{
    TempDir dir;
    fs::create_directory(dir.path() / "folder");
    std::ofstream(dir.path() / filePath("file \xc3\xa4.txt")) << "x";
#ifndef _WIN32 // Wine makes no symbolic links
    // A link takes the type of its target, so this one is expected as a directory with the link
    // flag set.
    fs::create_directory_symlink(dir.path() / "folder", dir.path() / "to folder");
    // The target is never created, so there is no type to follow and the entry is expected as
    // other.
    fs::create_symlink(dir.path() / "nowhere", dir.path() / "dangling");
#endif
    std::error_code error;
    std::vector<ListedEntry> entries = listFolder(dir.path(), error);
    EXPECT_FALSE(error);
    // Directory order is up to the file system; sorting by name gives the order the table is
    // written in.
    std::sort(entries.begin(), entries.end(), [](const ListedEntry &a, const ListedEntry &b) { return a.name < b.name; });
    struct Expected {
        const char *name;
        ListedType type;
        bool link;
    };
    const Expected expected[] = {
#ifndef _WIN32
        {"dangling", ListedType::other, true},
#endif
        {"file \xc3\xa4.txt", ListedType::file, false},
        {"folder", ListedType::directory, false},
#ifndef _WIN32
        {"to folder", ListedType::directory, true},
#endif
    };
    // Must stop the test on a mismatch, as the loop indexes the table by the listing's size.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].type, expected[i].type) << entries[i].name;
        EXPECT_EQ(entries[i].link, expected[i].link) << entries[i].name;
    }
}

TEST(FolderListing, AMissingFolderIsAnError)
{
    TempDir dir;
    std::error_code error;
    EXPECT_TRUE(listFolder(dir.path() / "missing", error).empty());
    EXPECT_TRUE(error);
}

} // namespace
