// Reading hand-made archives: every layout the format allows is read, every damage is refused, either
// by HPIOpen or by the extraction of the damaged file.
#include "tests/common/HandMadeArchive.h"
#include "tests/common/ByteFiles.h"
#include "hpiutil/hpiutil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

using namespace handmade;

// Builds small archives byte by byte, writes each into a temporary folder and reads it back
// through the HPI functions. A case describes one chunk, which handMadeArchive wraps into a whole
// archive with a single file. The reading suites compare the decoded content, as text or byte by
// byte. The damage suite changes the finished bytes before they are written and expects the
// refusal at the stage the case names. The last test opens paths that are no regular files.
std::string contentOf(uint32_t hpi, const char *inner)
{
    char *data = HPIOpenFile(hpi, inner);
    if (!data)
        return "<null>";
    std::string text(data);
    HPICloseFile(data);
    return text;
}

struct ReadCase {
    const char *what;
    ChunkSpec chunk;
    std::string expected;
};

class ReadsHandMade : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadsHandMade, FileContent)
{
    TempDir dir;
    writeBytes(dir.file("a.hpi"), handMadeArchive(GetParam().chunk));
    uint32_t hpi = HPIOpen(dir.file("a.hpi").c_str());
    ASSERT_NE(hpi, 0u);
    // The damage cases ask for the same file in lower case, so the lookup has to ignore the case
    // of names.
    EXPECT_EQ(contentOf(hpi, "D\\F.TXT"), GetParam().expected);
    HPIClose(hpi);
}

// The size is a separate argument because the payload carries only an end mark, no length. It
// serves as chunk size and file size alike, which lets a case declare 9 or 11 bytes for a payload
// that yields 10.
ChunkSpec lz77(std::vector<uint8_t> payload, uint32_t size)
{
    ChunkSpec chunk;
    chunk.method = 1;
    chunk.payload = std::move(payload);
    chunk.decompressedSize = chunk.fileSize = size;
    return chunk;
}

// Only the encryption settings change; the remaining defaults of ChunkSpec still give a stored
// "hello".
ChunkSpec encrypted(uint8_t key, bool inner)
{
    ChunkSpec chunk;
    chunk.headerKey = key;
    chunk.innerEncryption = inner;
    return chunk;
}

// Tag 0x1C: literal, literal, match, match, end. "ab", then a match at window position 1 (the 'a') of
// 6 bytes that overlaps itself, then 2 bytes from position 4000, never written and so still zero.
const std::vector<uint8_t> kLz77 = {0x1C, 'a', 'b', 0x14, 0x00, 0x00, 0xFA, 0x00, 0x00};

INSTANTIATE_TEST_SUITE_P(
    Layouts, ReadsHandMade,
    testing::Values(ReadCase{"stored chunk", {}, "hello"},
                    ReadCase{"outer key 0x7D", encrypted(0x7D, false), "hello"},
                    ReadCase{"outer key 0xFF and inner", encrypted(0xFF, true), "hello"},
                    ReadCase{"inner only", encrypted(0, true), "hello"},
                    ReadCase{"lz77 overlap and zero window", lz77(kLz77, 10), "abababab" /* then two zero bytes */},
                    ReadCase{"zlib", {2, {0x78, 0x9C, 0xCB, 0x48, 0xCD, 0xC9, 0xC9, 0x07, 0x00, 0x06, 0x2C, 0x02, 0x15}, 5, 5},
                             "hello"}),
    [](const auto &info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "outer
        // key 0x7D" becomes "outer_key_0x7D".
        std::string name = info.param.what;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

struct Lz77Case {
    const char *name;
    std::vector<uint8_t> payload;
    std::vector<uint8_t> expected;
};

class DecodesLz77 : public testing::TestWithParam<Lz77Case> {};

TEST_P(DecodesLz77, Exactly)
{
    TempDir dir;
    writeBytes(dir.file("a.hpi"), handMadeArchive(lz77(GetParam().payload, uint32_t(GetParam().expected.size()))));
    uint32_t hpi = HPIOpen(dir.file("a.hpi").c_str());
    ASSERT_NE(hpi, 0u);
    char *data = HPIOpenFile(hpi, "d\\f.txt");
    ASSERT_NE(data, nullptr);
    // The range is built from the expected length, so zero bytes count here, unlike in contentOf,
    // whose string ends at the first zero.
    EXPECT_EQ(std::vector<uint8_t>(data, data + GetParam().expected.size()), GetParam().expected);
    HPICloseFile(data);
    HPIClose(hpi);
}

std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Long enough for the decoder's unchecked path: 'a', seven 17-byte matches from the zeroed window
// (position 4000), then a match of 17 from position 1, the 'a', 120 bytes back.
const std::vector<uint8_t> kLz77Bulk = concat({{0xFE, 'a'},
                                               {0x0F, 0xFA, 0x0F, 0xFA, 0x0F, 0xFA, 0x0F, 0xFA, 0x0F, 0xFA, 0x0F, 0xFA, 0x0F, 0xFA},
                                               {0x03, 0x1F, 0x00, 0x00, 0x00}});

// The expected sizes follow from the payloads. kLz77 gives 2 literals, 6 and 2 matched bytes, 10
// in all. kLz77Bulk gives 1 literal, 7 times 17 zeros, which is 119, and a last match of 17 that
// copies the 'a' and the 16 zeros after it, 137 in all.
INSTANTIATE_TEST_SUITE_P(
    Payloads, DecodesLz77,
    testing::Values(Lz77Case{"OverlapAndZeroWindow", kLz77, {'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b', 0, 0}},
                    Lz77Case{"LongRunsFromZeroWindow", kLz77Bulk,
                             concat({{'a'}, std::vector<uint8_t>(119, 0), {'a'}, std::vector<uint8_t>(16, 0)})}),
    [](const auto &info) { return std::string(info.param.name); });

enum class Refused { AtOpen, AtExtraction };

// The damage is applied to the finished archive, while chunk shapes it beforehand. A case whose
// fault lies in the payload itself therefore sets chunk and leaves the bytes alone.
struct DamageCase {
    const char *name;
    Refused refused;
    std::function<void(std::vector<uint8_t> &)> damage;
    ChunkSpec chunk = {};
};

class RefusesDamaged : public testing::TestWithParam<DamageCase> {};

TEST_P(RefusesDamaged, NoCrashAndNoFile)
{
    TempDir dir;
    std::vector<uint8_t> bytes = handMadeArchive(GetParam().chunk);
    GetParam().damage(bytes);
    writeBytes(dir.file("a.hpi"), bytes);
    uint32_t hpi = HPIOpen(dir.file("a.hpi").c_str());
    // A refused open yields handle 0, so there is nothing to extract from or to close.
    if (GetParam().refused == Refused::AtOpen) {
        EXPECT_EQ(hpi, 0u);
        return;
    }
    ASSERT_NE(hpi, 0u);
    EXPECT_EQ(HPIOpenFile(hpi, "d\\f.txt"), nullptr);
    // The destination exists beforehand, so an extraction that truncated it before decoding the
    // chunk would be noticed.
    writeBytes(dir.file("old.txt"), {'o', 'l', 'd'});
    EXPECT_EQ(HPIExtractFile(hpi, "d\\f.txt", dir.file("old.txt").c_str()), 0);
    EXPECT_EQ(readBytes(dir.file("old.txt")), (std::vector<uint8_t>{'o', 'l', 'd'}))
        << "a failed extraction leaves the destination as it was";
    HPIClose(hpi);
}

// For cases whose chunk is already wrong when the archive is built.
void unchanged(std::vector<uint8_t> &) {}

// The size must lie below that of the archive, since resize would otherwise append zeros instead
// of cutting.
auto cutAt(size_t size)
{
    return [size](std::vector<uint8_t> &b) { b.resize(size); };
}
// The values are captured by copy because the returned function runs long after this call has
// ended.
auto set32(size_t offset, uint32_t value)
{
    return [=](std::vector<uint8_t> &b) { patch32(b, offset, value); };
}
// The offset is not checked against the size, so it must lie within the archive.
auto set8(size_t offset, uint8_t value)
{
    return [=](std::vector<uint8_t> &b) { b[offset] = value; };
}

// Several numbers sit just beside the valid ones. The default chunk stores 5 bytes behind a
// 19-byte header, 24 in all, so a chunk length of 23 is one short, and file sizes of 4 and 6 miss
// the 5 bytes by one on either side. StoredChunkSizeMismatch lowers both sizes to 4 so that they
// agree with each other, and only the 5 stored bytes contradict them. Lz77WithoutEndMark is kLz77
// less its last two bytes, which are the end mark.
INSTANTIATE_TEST_SUITE_P(
    Damage, RefusesDamaged,
    testing::Values(
        DamageCase{"Empty", Refused::AtOpen, cutAt(0)},
        DamageCase{"TruncatedHeader", Refused::AtOpen, cutAt(12)},
        DamageCase{"TruncatedDirectory", Refused::AtOpen, cutAt(50)},
        DamageCase{"TruncatedChunk", Refused::AtExtraction, cutAt(kPayload + 2)},
        DamageCase{"BadMarker", Refused::AtOpen, set8(0, 'X')},
        DamageCase{"SavedGameBank", Refused::AtOpen, set32(4, 0x4B4E4142)},
        DamageCase{"LaterVersion", Refused::AtOpen, set32(4, 0x00020000)},
        DamageCase{"DirectoryEndPastFile", Refused::AtOpen, set32(kDirectoryEnd, 5000)},
        DamageCase{"EntriesPastFile", Refused::AtOpen, set32(kRootEntries, 5000)},
        DamageCase{"EntryCountPastFile", Refused::AtOpen, set32(20, 1000)},
        DamageCase{"NamePastFile", Refused::AtOpen, set32(kFileEntry, 0xFFFFFFF0)},
        DamageCase{"NameWithoutTerminator", Refused::AtOpen, set32(kFileEntry, kPayload + 1)},
        DamageCase{"FileRecordPastFile", Refused::AtOpen, set32(kFileEntry + 4, 5000)},
        DamageCase{"FileDataPastFile", Refused::AtOpen, set32(kFileRecord, 5000)},
        DamageCase{"StoredSizePastFile", Refused::AtOpen,
                   [](std::vector<uint8_t> &b) { b[kFileRecord + 8] = 0, patch32(b, kFileRecord + 4, 100); }},
        DamageCase{"DirectoryContainsItself", Refused::AtOpen,
                   [](std::vector<uint8_t> &b) { patch32(b, kFileEntry + 4, kDirRecord), b[kFileEntry + 8] = 1; }},
        DamageCase{"RootInsideSubdirectory", Refused::AtOpen, set32(kRootEntry + 4, 20)},
        DamageCase{"UnknownCompression", Refused::AtExtraction, set8(kFileRecord + 8, 7)},
        DamageCase{"ChunkLengthPastFile", Refused::AtExtraction, set32(kChunkTable, 5000)},
        DamageCase{"ChunkLengthShort", Refused::AtExtraction, set32(kChunkTable, 23)},
        DamageCase{"ChunkMarker", Refused::AtExtraction, set8(kChunk, 'X')},
        DamageCase{"ChunkMethod", Refused::AtExtraction, set8(kChunk + 5, 3)},
        DamageCase{"WrongChecksum", Refused::AtExtraction, set8(kPayload, 'j')},
        DamageCase{"ChunkLongerThanFile", Refused::AtExtraction, set32(kFileRecord + 4, 4)},
        DamageCase{"ChunkShorterThanFile", Refused::AtExtraction, set32(kFileRecord + 4, 6)},
        DamageCase{"StoredChunkSizeMismatch", Refused::AtExtraction,
                   [](std::vector<uint8_t> &b) { patch32(b, kChunk + 11, 4), patch32(b, kFileRecord + 4, 4); }},
        DamageCase{"Lz77WithoutEndMark", Refused::AtExtraction, unchanged,
                   lz77({0x1C, 'a', 'b', 0x14, 0x00, 0x00, 0xFA}, 10)},
        DamageCase{"Lz77MoreThanDeclared", Refused::AtExtraction, unchanged, lz77(kLz77, 9)},
        DamageCase{"Lz77LessThanDeclared", Refused::AtExtraction, unchanged, lz77(kLz77, 11)},
        DamageCase{"ZlibLessThanDeclared", Refused::AtExtraction, unchanged,
                   {2, {0x78, 0x9C, 0xCB, 0x48, 0xCD, 0xC9, 0xC9, 0x07, 0x00, 0x06, 0x2C, 0x02, 0x15}, 6, 6}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST(OpenArchive, OnlyRegularFiles)
{
    TempDir dir;
    std::vector<std::string> names = {"folder", "missing"};
#ifndef _WIN32 // Windows has no FIFOs among its files
    // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would wait for
    // ever and hang the test.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    names.push_back("fifo");
#endif
    std::filesystem::create_directory(dir.file("folder"));
    for (const std::string &name : names)
        EXPECT_EQ(HPIOpen(dir.file(name).c_str()), 0u) << name << " (a FIFO must not block the open)";
    EXPECT_EQ(HPIOpen(nullptr), 0u);
}

} // namespace
