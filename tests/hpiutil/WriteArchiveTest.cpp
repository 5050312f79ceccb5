// Packing: what lands on disk, how the encryption settings show in the bytes, and that a failed pack
// leaves an existing archive (and nothing else) behind.
#include "tests/common/ByteFiles.h"
#include "hpiutil/hpiutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

// Packs small archives and examines the result as raw bytes, through the reading functions and as
// a folder listing. packText produces the same content under different encryption settings, so two
// archives can be compared byte by byte once the coding is undone in the test. The later tests
// cover files taken from disk, packs that fail and the rules for paths. Packing uses up its
// handle, which is why each new pack starts with HPICreate.
std::vector<std::string> folderContent(const TempDir &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> packText(const std::string &path, int key, bool inner, int method = HPI_METHOD_ZLIB)
{
    uint32_t pack = HPICreate(path.c_str(), nullptr);
    std::string text(3000, 'm');
    text += "metal patch";
    EXPECT_EQ(HPISetEncryption(pack, key, inner ? 1 : 0), 1);
    EXPECT_EQ(HPIAddFileFromMemory(pack, "features\\metal.tdf", text.data(), int32_t(text.size())), 1);
    EXPECT_EQ(HPIPackArchive(pack, method), 1);
    return readBytes(path);
}

size_t payloadOffset(const std::vector<uint8_t> &bytes)
{
    // The end is taken one short to leave out the terminating zero of the literal, which is not
    // part of the marker.
    auto it = std::search(bytes.begin(), bytes.end(), std::begin("SQSH"), std::end("SQSH") - 1);
    EXPECT_NE(it, bytes.end());
    // The payload follows a chunk header of 19 bytes, counted from the start of the marker.
    return size_t(it - bytes.begin()) + 19;
}

TEST(WriteArchive, OuterKeyEncryptsEverythingAfterTheHeader)
{
    TempDir dir;
    std::vector<uint8_t> plain = packText(dir.file("plain.hpi"), 0, true);
    std::vector<uint8_t> coded = packText(dir.file("coded.hpi"), 0x17D, true); // only the low 8 bits count
    ASSERT_EQ(plain.size(), coded.size());
    EXPECT_EQ(coded[12], 0x7D);
    EXPECT_EQ(coded[13], 0);
    // The key byte rotated left by two bits: 0x7D gives 0xF4 from the left shift and 0x01 from the
    // right shift, together 0xF5.
    uint8_t k = uint8_t((0x7D << 2) | (0x7D >> 6));
    // The first 20 bytes stay uncoded. After them each byte is XORed with k and the low 8 bits of
    // its offset in the file, so the byte at offset 20 is coded with 0xF5 ^ 0x14 = 0xE1.
    for (size_t p = 20; p < coded.size(); ++p)
        coded[p] ^= uint8_t(k ^ (p & 255));
    // The key field is the one remaining difference from the plain archive.
    coded[12] = 0;
    coded[13] = 0;
    EXPECT_EQ(coded, plain);
}

TEST(WriteArchive, InnerEncryptionCodesEachPayloadByte)
{
    TempDir dir;
    std::vector<uint8_t> off = packText(dir.file("off.hpi"), 0, false);
    std::vector<uint8_t> on = packText(dir.file("on.hpi"), 0, true);
    size_t start = payloadOffset(off);
    ASSERT_EQ(start, payloadOffset(on));
    // Thirteen bytes before the payload is offset 6 of the chunk header, the flag for inner
    // encryption.
    EXPECT_EQ(off[start - 13], 0);
    EXPECT_EQ(on[start - 13], 1);
    EXPECT_EQ(off[start], 0x78) << "a zlib stream";
    ASSERT_EQ(on.size(), off.size());
    uint32_t sum = 0;
    // Undoes the coding, which XORs a byte with its index and then adds the index: 0x9C at index 1
    // is stored as 0x9E, and 0x9E - 1 = 0x9D, XORed with 1, is 0x9C again. Running to the end of
    // the file works because the only chunk is the last thing in it.
    for (size_t i = 0; start + i < on.size(); ++i) {
        sum += on[start + i];
        EXPECT_EQ(uint8_t((on[start + i] - (i & 255)) ^ (i & 255)), off[start + i]) << i;
    }
    // The checksum is the last field of the header, four bytes with the lowest first.
    uint32_t stored = uint32_t(on[start - 4]) | uint32_t(on[start - 3]) << 8 | uint32_t(on[start - 2]) << 16 |
                      uint32_t(on[start - 1]) << 24;
    EXPECT_EQ(stored, sum) << "checksum of the payload as stored";
}

TEST(WriteArchive, FilesFromDiskAndPackFile)
{
    TempDir dir;
    // The zero in the middle would cut the file short if it were treated as text.
    writeBytes(dir.file("source.tga"), {1, 2, 3, 0, 4});
    uint32_t pack = HPICreate(dir.file("a.hpi").c_str(), nullptr);
    ASSERT_EQ(HPIAddFile(pack, "pics\\map.tga", dir.file("source.tga").c_str()), 1);
    ASSERT_EQ(HPIPackArchive(pack, HPI_METHOD_LZ77), 1);
    EXPECT_EQ(HPIAddFile(pack, "late.tga", dir.file("source.tga").c_str()), 0) << "handle released by packing";

    ASSERT_EQ(HPIPackFile(dir.file("source.tga").c_str(), dir.file("b.hpi").c_str()), 1);
    for (const char *archive : {"a.hpi", "b.hpi"}) {
        uint32_t hpi = HPIOpen(dir.file(archive).c_str());
        ASSERT_NE(hpi, 0u);
        // HPIPackFile gets no inner path, so its archive holds the file under its own name.
        const char *inner = archive[0] == 'a' ? "PICS\\MAP.TGA" : "source.tga";
        ASSERT_EQ(HPIExtractFile(hpi, inner, dir.file("copy").c_str()), 1) << archive;
        EXPECT_EQ(readBytes(dir.file("copy")), readBytes(dir.file("source.tga")));
        HPIClose(hpi);
    }
    EXPECT_EQ(folderContent(dir), (std::vector<std::string>{"a.hpi", "b.hpi", "copy", "source.tga"}));
}

TEST(WriteArchive, FailedPackKeepsTheOldArchive)
{
    TempDir dir;
    std::vector<uint8_t> old = packText(dir.file("a.hpi"), 0, true);
    uint32_t pack = HPICreate(dir.file("a.hpi").c_str(), nullptr);
    ASSERT_EQ(HPIAddFileFromMemory(pack, "one.txt", "1", 1), 1);
    // Adding a missing file succeeds because the file is not needed until packing, which is where
    // the failure has to appear.
    ASSERT_EQ(HPIAddFile(pack, "two.txt", dir.file("missing.txt").c_str()), 1);
    EXPECT_EQ(HPIPackArchive(pack, HPI_METHOD_ZLIB), 0);
    EXPECT_EQ(readBytes(dir.file("a.hpi")), old);
    EXPECT_EQ(folderContent(dir), std::vector<std::string>{"a.hpi"}) << "no temporary file left";

    pack = HPICreate(dir.file("a.hpi").c_str(), nullptr);
    EXPECT_EQ(HPIPackArchive(pack, 3), 0) << "unknown method";
    EXPECT_EQ(readBytes(dir.file("a.hpi")), old);
    // The target folder does not exist, so the archive cannot be created at all.
    pack = HPICreate(dir.file("nofolder/a.hpi").c_str(), nullptr);
    EXPECT_EQ(HPIPackArchive(pack, HPI_METHOD_STORED), 0);
}

TEST(WriteArchive, TreeRules)
{
    TempDir dir;
    uint32_t pack = HPICreate(dir.file("a.hpi").c_str(), nullptr);
    EXPECT_EQ(HPIAddFileFromMemory(pack, "maps\\a.tnt", "old", 3), 1);
    EXPECT_EQ(HPIAddFileFromMemory(pack, "MAPS\\A.TNT", "new", 3), 1) << "same file again: the later wins";
    EXPECT_EQ(HPICreateDirectory(pack, "maps\\a.tnt"), 0) << "a file is no directory";
    EXPECT_EQ(HPIAddFileFromMemory(pack, "maps", "x", 1), 0) << "a directory is no file";
    EXPECT_EQ(HPIAddFileFromMemory(pack, "", "x", 1), 0);
    EXPECT_EQ(HPIAddFileFromMemory(pack, "..\\up.txt", "x", 1), 0);
    EXPECT_EQ(HPIAddFileFromMemory(pack, (std::string(260, 'n')).c_str(), "x", 1), 0) << "name too long";
    // Whole paths end where the readers' name buffers do: a longer one would be listed cut.
    const std::string longest = std::string(200, 'd') + "\\" + std::string(58, 'f');
    EXPECT_EQ(HPIAddFileFromMemory(pack, longest.c_str(), "x", 1), 1);
    EXPECT_EQ(HPIAddFileFromMemory(pack, (longest + "g").c_str(), "x", 1), 0) << "path too long";
    EXPECT_EQ(HPICreateDirectory(pack, (longest + "g").c_str()), 0) << "path too long";
    EXPECT_EQ(HPIAddFileFromMemory(pack, "neg", "x", -1), 0);
    EXPECT_EQ(HPIAddFileFromMemory(0, "x", "x", 1), 0);
    // The refused calls above must not spoil the pack, which still succeeds with the accepted
    // files.
    ASSERT_EQ(HPIPackArchive(pack, HPI_METHOD_STORED), 1);
    uint32_t hpi = HPIOpen(dir.file("a.hpi").c_str());
    char *data = HPIOpenFile(hpi, "maps\\a.tnt");
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(data, "new");
    HPICloseFile(data);
    HPIClose(hpi);
}

} // namespace
