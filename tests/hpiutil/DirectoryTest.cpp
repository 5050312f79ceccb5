// Walking an archive: HPIDir one direct entry per call, HPIGetFiles every file depth first, HPIGetEntries
// every entry with its directory's number, all with the cursor protocol the callers loop on.
#include "tests/common/HandMadeArchive.h"
#include "tests/common/ByteFiles.h"
#include "hpiutil/hpiutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// One step of a walk as plain values, so that a test can compare a whole listing at once. The type
// is 1 for a directory and 0 for a file, and the expected size of a directory is 0.
struct Entry {
    std::string name;
    int32_t type;
    int32_t size;
    bool operator==(const Entry &) const = default;
};

// Lets GoogleTest print a mismatch readably: the root's text file shows as readme.txt/0/5.
std::ostream &operator<<(std::ostream &out, const Entry &e)
{
    return out << e.name << '/' << e.type << '/' << e.size;
}

// Starts at 0 and hands each returned cursor back until the call answers 0. An entry is stored
// only after a nonzero answer, so a missing directory and an empty one both give an empty list.
std::vector<Entry> dirEntries(uint32_t hpi, const char *dir)
{
    std::vector<Entry> entries;
    char name[HPI_MAX_NAME];
    // No expected entry has -1 here, so a value the call failed to set shows up in the comparison.
    int32_t type = -1, size = -1;
    for (int32_t next = 0; (next = HPIDir(hpi, next, dir, name, &type, &size)) != 0;)
        entries.push_back({name, type, size});
    return entries;
}

// Each test gets a newly packed archive in a directory of its own, opened for reading in m_hpi.
class Walk : public testing::Test {
protected:
    void SetUp() override
    {
        uint32_t pack = HPICreate(m_dir.file("tree.ufo").c_str(), nullptr);
        ASSERT_NE(pack, 0u);
        // Added out of order and in mixed case: entries are written sorted without regard to case.
        add(pack, "features\\trees\\Tree2.tdf", "ab");
        // The name "corpses" sorts before "trees" but is added after it, so a listing in the order
        // of adding would fail the tests.
        add(pack, "features\\corpses\\dead.tdf", "abc");
        add(pack, "features\\trees\\tree1.tdf", "a");
        add(pack, "features\\Big.tdf", "abcd");
        // A file without content, to be told from a directory by its type alone, as both have size
        // 0.
        add(pack, "maps\\Coast.tnt", "");
        add(pack, "readme.txt", "hello");
        // One call makes both levels: the walks expect "empty" as well as "deeper". Neither holds
        // a file, so the walk over files must leave them out.
        ASSERT_EQ(HPICreateDirectory(pack, "empty\\deeper"), 1);
        // The archive has to be packed before it can be opened under the same name below.
        ASSERT_EQ(HPIPackArchive(pack, HPI_METHOD_ZLIB), 1);
        m_hpi = HPIOpen(m_dir.file("tree.ufo").c_str());
        ASSERT_NE(m_hpi, 0u);
    }
    // GoogleTest runs this even when SetUp fails. The handle is then still 0, which HPIClose
    // refuses with 0.
    void TearDown() override { HPIClose(m_hpi); }

    static void add(uint32_t pack, const char *inner, const char *text)
    {
        // A failed ASSERT leaves only this helper, not SetUp, but GoogleTest still skips the
        // test's body because a fatal failure is on record. The inner path in the message tells
        // which file it was.
        ASSERT_EQ(HPIAddFileFromMemory(pack, inner, text, int32_t(std::strlen(text))), 1) << inner;
    }

    TempDir m_dir;
    uint32_t m_hpi = 0;
};

// The argument matches in any case, while names come back as they were added. In byte order
// "Tree2.tdf" would come before "tree1.tdf"; without regard to case the digit decides. Files and
// directories share one order.
TEST_F(Walk, DirListsDirectEntriesSorted)
{
    EXPECT_EQ(dirEntries(m_hpi, ""),
              (std::vector<Entry>{{"empty", 1, 0}, {"features", 1, 0}, {"maps", 1, 0}, {"readme.txt", 0, 5}}));
    EXPECT_EQ(dirEntries(m_hpi, "FEATURES"),
              (std::vector<Entry>{{"Big.tdf", 0, 4}, {"corpses", 1, 0}, {"trees", 1, 0}}));
    EXPECT_EQ(dirEntries(m_hpi, "Features\\Trees"), (std::vector<Entry>{{"tree1.tdf", 0, 1}, {"Tree2.tdf", 0, 2}}));
    EXPECT_EQ(dirEntries(m_hpi, "empty"), (std::vector<Entry>{{"deeper", 1, 0}}));
    EXPECT_EQ(dirEntries(m_hpi, "empty\\deeper"), std::vector<Entry>{});
}

TEST_F(Walk, DirOfNothingGivesNoEntry)
{
    // A missing name, a file at the root, a file further down and a missing name below a real
    // directory: each ends the walk at its first call.
    for (const char *dir : {"nothere", "readme.txt", "features\\trees\\tree1.tdf", "maps\\nothere"})
        EXPECT_EQ(dirEntries(m_hpi, dir), std::vector<Entry>{}) << dir;
    char name[HPI_MAX_NAME];
    int32_t type, size;
    // The root has four entries, so cursor 4 is the first one with nothing behind it.
    EXPECT_EQ(HPIDir(m_hpi, 4, "", name, &type, &size), 0) << "past the last entry";
    EXPECT_EQ(HPIDir(m_hpi, -1, "", name, &type, &size), 0);
    EXPECT_EQ(HPIDir(m_hpi + 1000, 0, "", name, &type, &size), 0) << "foreign handle";
}

TEST_F(Walk, DirLeavesRestOfBufferAlone)
{
    char name[HPI_MAX_NAME];
    // Spaces rather than zeros, so that a call clearing the whole buffer would be noticed.
    std::memset(name, ' ', sizeof name);
    int32_t type, size;
    ASSERT_NE(HPIDir(m_hpi, 0, "maps", name, &type, &size), 0);
    EXPECT_STREQ(name, "Coast.tnt");
    // "Coast.tnt" takes indexes 0 to 8 and its terminator index 9, so 10 is the first byte the
    // call has no need to touch.
    EXPECT_EQ(name[10], ' ');
}

// Every entry has type 0, since directories appear only as part of a path. The content of
// "corpses" and "trees" comes before "maps", the next entry of the root.
TEST_F(Walk, GetFilesDepthFirstWithFullPaths)
{
    std::vector<Entry> files;
    char name[HPI_MAX_NAME];
    int32_t type = -1, size = -1;
    for (int32_t next = 0; (next = HPIGetFiles(m_hpi, next, name, &type, &size)) != 0;)
        files.push_back({name, type, size});
    EXPECT_EQ(files, (std::vector<Entry>{{"features\\Big.tdf", 0, 4},
                                         {"features\\corpses\\dead.tdf", 0, 3},
                                         {"features\\trees\\tree1.tdf", 0, 1},
                                         {"features\\trees\\Tree2.tdf", 0, 2},
                                         {"maps\\Coast.tnt", 0, 0},
                                         {"readme.txt", 0, 5}}));
}

// The name here is without its path. The parent is the position of the directory's own entry in
// the same walk, counted from 0, or -1 at the top level, so a full path is built by following
// parents upwards.
struct WalkedEntry {
    std::string name;
    int32_t type;
    int32_t size;
    int32_t parent;
    bool operator==(const WalkedEntry &) const = default;
};

std::ostream &operator<<(std::ostream &out, const WalkedEntry &e)
{
    return out << e.name << '/' << e.type << '/' << e.size << '/' << e.parent;
}

std::vector<WalkedEntry> allEntries(uint32_t hpi)
{
    std::vector<WalkedEntry> entries;
    char name[HPI_MAX_NAME];
    // The parent starts at -2 because -1 is a real answer, the one for top-level entries.
    int32_t type = -1, size = -1, parent = -2;
    for (int32_t next = 0; (next = HPIGetEntries(hpi, next, name, &type, &size, &parent)) != 0;)
        entries.push_back({name, type, size, parent});
    return entries;
}

// Each parent number is smaller than the entry's own, so a caller can build its tree in a single
// pass. Tree2.tdf is entry 8 with parent 6, "trees", whose parent is 2, "features", whose parent
// is -1: features\trees\Tree2.tdf.
TEST_F(Walk, GetEntriesGivesDirectoriesBeforeTheirContents)
{
    EXPECT_EQ(allEntries(m_hpi), (std::vector<WalkedEntry>{{"empty", 1, 0, -1},
                                                           {"deeper", 1, 0, 0},
                                                           {"features", 1, 0, -1},
                                                           {"Big.tdf", 0, 4, 2},
                                                           {"corpses", 1, 0, 2},
                                                           {"dead.tdf", 0, 3, 4},
                                                           {"trees", 1, 0, 2},
                                                           {"tree1.tdf", 0, 1, 6},
                                                           {"Tree2.tdf", 0, 2, 6},
                                                           {"maps", 1, 0, -1},
                                                           {"Coast.tnt", 0, 0, 9},
                                                           {"readme.txt", 0, 5, -1}}));
    char name[HPI_MAX_NAME];
    // The twelve entries are numbered 0 to 11, so 12 is the first number past them.
    EXPECT_EQ(HPIGetEntries(m_hpi, 12, name, nullptr, nullptr, nullptr), 0) << "past the last entry";
    EXPECT_EQ(HPIGetEntries(m_hpi, -1, name, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(HPIGetEntries(m_hpi + 1000, 0, name, nullptr, nullptr, nullptr), 0) << "foreign handle";

    const std::string dest = m_dir.file("out.txt");
    // Extraction takes the number of an entry in the walk above: 8 is Tree2.tdf, whose content is
    // "ab".
    EXPECT_EQ(HPIExtractEntry(m_hpi, 8, dest.c_str()), 1);
    EXPECT_EQ(readBytes(dest), (std::vector<uint8_t>{'a', 'b'}));
    // Entry 6 is the directory "trees", which has no content to extract.
    for (int32_t number : {6, -1, 12})
        EXPECT_EQ(HPIExtractEntry(m_hpi, number, dest.c_str()), 0) << "a directory, or no entry: " << number;
    EXPECT_EQ(HPIExtractEntry(m_hpi + 1000, 8, dest.c_str()), 0);
}

// Only a crafted archive holds two directories whose names differ in case only, but community archives do:
// a path finds the first, numbers reach both.
TEST(CaseTwins, EntryNumbersReachBothDirectories)
{
    TempDir dir;
    // The two contents differ, so that the extracted bytes tell which twin was reached.
    writeBytes(dir.file("twins.ufo"), handMadeTree({{"features\\corpses\\a.tdf", "lower"},
                                                    {"features\\Corpses\\b.tdf", "upper"}}));
    uint32_t hpi = HPIOpen(dir.file("twins.ufo").c_str());
    ASSERT_NE(hpi, 0u);
    // Both twins are listed, each with its own file: a.tdf names entry 1 as its parent and b.tdf
    // entry 3.
    EXPECT_EQ(allEntries(hpi), (std::vector<WalkedEntry>{{"features", 1, 0, -1},
                                                         {"corpses", 1, 0, 0},
                                                         {"a.tdf", 0, 5, 1},
                                                         {"Corpses", 1, 0, 0},
                                                         {"b.tdf", 0, 5, 3}}));
    // The path stops at the first twin, "corpses", which has no b.tdf. The second is not tried,
    // although its spelling matches exactly.
    EXPECT_EQ(HPIExtractFile(hpi, "features\\Corpses\\b.tdf", dir.file("by-path").c_str()), 0);
    EXPECT_EQ(HPIExtractEntry(hpi, 4, dir.file("by-number").c_str()), 1);
    EXPECT_EQ(readBytes(dir.file("by-number")), (std::vector<uint8_t>{'u', 'p', 'p', 'e', 'r'}));
    HPIClose(hpi);
}

TEST_F(Walk, StaleHandlesAndBlocksAreRefused)
{
    char *data = HPIOpenFile(m_hpi, "readme.txt");
    ASSERT_NE(data, nullptr);
    char part[8] = {};
    // The arguments are an offset and a count: three bytes from offset 1 of "hello" are "ell". The
    // zeroed buffer supplies the terminator for the comparison after it.
    EXPECT_EQ(HPIGet(part, data, 1, 3), 3);
    EXPECT_STREQ(part, "ell");
    // From offset 3 only "lo" is left, so the answer is the 2 bytes there are, not the 100 asked
    // for.
    EXPECT_EQ(HPIGet(part, data, 3, 100), 2) << "cut at the end of the file";
    // Offset 5 is the file's length, so nothing is left to copy and the answer is 0, the same as
    // for a negative offset.
    EXPECT_EQ(HPIGet(part, data, 5, 1), 0);
    EXPECT_EQ(HPIGet(part, data, -1, 1), 0);
    // This memory did not come from HPIOpenFile, so reading through it and giving it back must
    // both be refused.
    char foreign[8] = "foreign";
    EXPECT_EQ(HPIGet(part, foreign, 0, 1), 0);
    EXPECT_EQ(HPICloseFile(foreign), 0);
    EXPECT_EQ(HPICloseFile(data), 1);
    EXPECT_EQ(HPICloseFile(data), 0) << "closed twice";

    EXPECT_EQ(HPIOpenFile(m_hpi, "features"), nullptr) << "a directory is no file";
    EXPECT_EQ(HPIOpenFile(m_hpi, "nothere.txt"), nullptr);
    // A second open of the same file has a handle of its own. It can be closed and tried as a
    // stale one here while m_hpi stays open for TearDown.
    uint32_t again = HPIOpen(m_dir.file("tree.ufo").c_str());
    ASSERT_NE(again, 0u);
    EXPECT_NE(again, m_hpi);
    EXPECT_EQ(HPIClose(again), 1);
    EXPECT_EQ(HPIClose(again), 0);
    EXPECT_EQ(HPIOpenFile(again, "readme.txt"), nullptr) << "stale handle";
    EXPECT_EQ(HPIClose(0), 0);
}

TEST_F(Walk, ExtractFileReplacesDestination)
{
    std::string dest = m_dir.file("out.txt");
    // Longer than anything extracted over it, so old bytes left behind the new content would show.
    writeBytes(dest, std::vector<uint8_t>(100, 'x'));
    EXPECT_EQ(HPIExtractFile(m_hpi, "FEATURES\\TREES\\TREE2.TDF", dest.c_str()), 1);
    EXPECT_EQ(readBytes(dest), (std::vector<uint8_t>{'a', 'b'}));
    // An empty file extracts with success and must leave an empty destination, not the two bytes
    // written before.
    EXPECT_EQ(HPIExtractFile(m_hpi, "maps\\coast.tnt", dest.c_str()), 1);
    EXPECT_EQ(readBytes(dest), std::vector<uint8_t>{});
}

// A failed extraction leaves the destination as it was, whether a file stood there or not, and leaves
// nothing beside it.
TEST_F(Walk, FailedExtractionLeavesDestinationAsItWas)
{
    struct Case {
        const char *inner;
        bool destinationExists;
    };
    // The inner paths are a missing name, a directory and the empty path; none of them names a
    // file.
    for (const Case &c : {Case{"absent.txt", true}, Case{"absent.txt", false}, Case{"FEATURES\\TREES", true},
                          Case{"", true}}) {
        SCOPED_TRACE(std::string(c.inner) + (c.destinationExists ? ", over a file" : ", no file"));
        // Separate from m_dir, which also holds the archive, so that the count of files below sees
        // only what this extraction left.
        TempDir dir;
        const std::string dest = dir.file("out.txt");
        if (c.destinationExists)
            writeBytes(dest, std::vector<uint8_t>(100, 'x'));
        EXPECT_EQ(HPIExtractFile(m_hpi, c.inner, dest.c_str()), 0);
        EXPECT_EQ(std::filesystem::exists(dest), c.destinationExists);
        if (c.destinationExists) {
            EXPECT_EQ(readBytes(dest), std::vector<uint8_t>(100, 'x'));
        }
        // A default-constructed iterator marks the end, so this counts the entries of the
        // directory. A leftover work file would raise it to 2 with a destination, or to 1 without.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), c.destinationExists ? 1 : 0);
    }
}

} // namespace

namespace {

std::string fileText(uint32_t hpi, const std::string &inner)
{
    char *data = HPIOpenFile(hpi, inner.c_str());
    if (!data)
        return "<none>";
    std::string text(data);
    HPICloseFile(data);
    return text;
}

} // namespace

// Lookups in a large directory answer as a search in order would: any case finds a file, a missing name
// finds nothing, and of two names that differ in case only (which only a crafted archive holds) the first
// in order wins.
TEST(LargeDirectory, LookupsMatchASearchInOrder)
{
    TempDir dir;
    const std::string path = dir.file("big.hpi");
    uint32_t pack = HPICreate(path.c_str(), nullptr);
    // Starting at 100 keeps every number at three digits, so the names sort in the order of i,
    // from f100.txt to f139.txt.
    for (int i = 0; i < 40; ++i) {
        const std::string name = "d\\f" + std::to_string(100 + i) + ".txt", text = "text" + std::to_string(i);
        ASSERT_EQ(HPIAddFileFromMemory(pack, name.c_str(), text.data(), int32_t(text.size())), 1);
    }
    ASSERT_EQ(HPIPackArchive(pack, HPI_METHOD_STORED), 1);

    uint32_t hpi = HPIOpen(path.c_str());
    ASSERT_NE(hpi, 0u);
    // Looked up from last to first, with odd numbers in capitals: 39 asks for D\F139.TXT and
    // expects "text39".
    for (int i = 39; i >= 0; --i)
        EXPECT_EQ(fileText(hpi, (i % 2 ? "D\\F" : "d\\f") + std::to_string(100 + i) + ".TXT"), "text" + std::to_string(i));
    // One name just past the last, then one that is only the beginning of real names.
    EXPECT_EQ(fileText(hpi, "d\\f140.txt"), "<none>");
    EXPECT_EQ(fileText(hpi, "d\\f10.txt"), "<none>");
    HPIClose(hpi);

    // The first file's name becomes the second's in other case.
    std::vector<uint8_t> bytes = readBytes(path);
    // Both names have eight characters, so the new one fits exactly over the old and nothing else
    // in the file moves.
    const std::string from = "f100.txt", to = "F101.TXT";
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    // Stops the test when the name is not in the file, as the copy would otherwise write past the
    // end of the bytes.
    ASSERT_NE(at, bytes.end());
    std::copy(to.begin(), to.end(), at);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is opened again.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    hpi = HPIOpen(path.c_str());
    ASSERT_NE(hpi, 0u);
    // Two entries now match: the renamed first, still holding "text0", and the real f101.txt with
    // "text1". The name after them must still find its own file.
    EXPECT_EQ(fileText(hpi, "d\\f101.txt"), "text0");
    EXPECT_EQ(fileText(hpi, "d\\f102.txt"), "text2");
    HPIClose(hpi);
}

// Archives written by other tools need not list a directory in our writer's order (ours sorts without
// regard to case, where "_" comes before letters; in byte order it comes after capitals). Every entry is
// still found, in either case.
TEST(UnsortedDirectory, EveryEntryIsFound)
{
    TempDir dir;
    const std::string path = dir.file("order.hpi");
    uint32_t pack = HPICreate(path.c_str(), nullptr);
    // Each file holds the first two letters of its name, so its content still tells which one it
    // was after the renaming.
    for (const char *name : {"aa.txt", "bb.txt", "cc.txt", "dd.txt"})
        ASSERT_EQ(HPIAddFileFromMemory(pack, name, name, 2), 1);
    ASSERT_EQ(HPIPackArchive(pack, HPI_METHOD_STORED), 1);

    // Written as aa, bb, cc, dd; renamed in place to ZZ, _b, Cc, dd.
    std::vector<uint8_t> bytes = readBytes(path);
    // Old and new names are all six characters long, so only the names change. The result is
    // sorted neither by bytes nor without regard to case, and a search that trusts either order
    // could miss an entry.
    for (auto [from, to] : {std::pair{"aa.txt", "ZZ.txt"}, std::pair{"bb.txt", "_b.txt"}, std::pair{"cc.txt", "Cc.txt"}}) {
        auto at = std::search(bytes.begin(), bytes.end(), from, from + 6);
        ASSERT_NE(at, bytes.end()) << from;
        std::copy(to, to + 6, at);
    }
    writeBytes(path, bytes);

    const uint32_t hpi = HPIOpen(path.c_str());
    ASSERT_NE(hpi, 0u);
    struct Case {
        const char *inner;
        const char *text;
    };
    // The renamed files answer to their new names with their old content. The old names aa.txt and
    // bb.txt are gone, while cc.txt still matches because only its case changed.
    for (const Case &c : {Case{"zz.txt", "aa"}, Case{"ZZ.TXT", "aa"}, Case{"_b.txt", "bb"}, Case{"_B.TXT", "bb"},
                          Case{"cc.txt", "cc"}, Case{"CC.txt", "cc"}, Case{"dd.txt", "dd"}, Case{"DD.TXT", "dd"},
                          Case{"aa.txt", "<none>"}, Case{"bb.txt", "<none>"}, Case{"_.txt", "<none>"}})
        EXPECT_EQ(fileText(hpi, c.inner), c.text) << c.inner;
    HPIClose(hpi);
}
