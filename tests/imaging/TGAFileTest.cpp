/*
 * Checks how TGAFile turns pixels into 24 bit picture files and back, when it may replace an
 * existing file, and how ProfileId data travels in the pixels' lowest bits. The file tests work in
 * a temporary folder: they build a picture or raw bytes, write or read through TGAFile, then
 * compare the bytes on disk and the folder's contents. Failures reach the tests as Failed
 * exceptions, which must throws when a read or write reports an error. The last test checks
 * ProfileId alone, without files.
 */
#include "imaging/TGAFile.h"

#include <gtest/gtest.h>

#if defined(__unix__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <vector>

#include "tests/common/Must.h"
#include "imaging/ProfileId.h"
#include "tests/common/TempDir.h"

using namespace prospectra;

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// GoogleTest builds a new fixture object for each test, so each has its own folder and entries()
// lists just what that test left there.
class TGAFileTest : public ::testing::Test {
protected:
    std::string path(const std::string &name) const { return (m_dir.path() / name).string(); }

    // A file that cannot be opened gives an empty vector, so a missing picture shows up as a
    // failed comparison.
    static Bytes load(const std::string &file) {
        std::ifstream in(file, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Replaces whatever the file held. The temporary stream closes at the end of the statement, so
    // the bytes are in the file before the caller goes on.
    static void save(const std::string &file, const Bytes &bytes) {
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
                                                    std::streamsize(bytes.size()));
    }
    // Builds the 18 header bytes with both sides stored low byte first, so width 320 becomes 0x40,
    // 0x01. Fields without a parameter stay zero.
    static Bytes header(uint8_t type, uint16_t width, uint16_t height, uint8_t depth) {
        Bytes h(18, 0);
        h[2] = type;
        h[12] = uint8_t(width), h[13] = uint8_t(width >> 8);
        h[14] = uint8_t(height), h[15] = uint8_t(height >> 8);
        h[16] = depth;
        return h;
    }
    // The names of everything in the test folder, to see that no temporary file is left behind.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto &e : fs::directory_iterator(m_dir.path()))
            names.push_back(e.path().filename().string());
        // The order of a directory iteration is unspecified, so the names are sorted to compare
        // with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir m_dir;
};

TEST_F(TGAFileTest, WritesThreeByTwoLayout) {
    int asked = 0;
    // The comma operator counts the question and then answers No, so a needless question would
    // show in the count and could also stop the write.
    TGAFile picture([&](const std::string &) { return ++asked, OverwriteAnswer::No; });
    picture.resize(3, 2);
    // Top row 0: the rounding cases; bottom row 1: whole numbers.
    picture.setPixel(0, 0, Colour{0.4f, 127.5f, 255.0f});
    // Adding 0.5 and truncating gives 254.99 -> 254 and 1.5 -> 2. Pixel (2, 0) is never set, so
    // its three zero bytes at the end of the file show that resize starts pixels at zero.
    picture.setPixel(1, 0, Colour{254.49f, 1.5f, 2.0f});
    for (int x = 0; x < 3; ++x)
        picture.setPixel(x, 1, rgb(float(10 * x + 3), float(10 * x + 2), float(10 * x + 1)));
    must(picture.write(path("out.tga")));

    // Rows follow each other without padding, 9 bytes each here, so the file has 18 + 2 * 9 = 36
    // bytes.
    const Bytes expected = {
        0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, // id length, colour map, type 2, colour map fields, origin
        3, 0, 2, 0, 24, 0,                  // width 3, height 2, depth 24, descriptor
        1, 2, 3, 11, 12, 13, 21, 22, 23,    // bottom row first, each pixel blue, green, red
        0x00, 0x80, 0xFF, 254, 2, 2, 0, 0, 0,
    };
    EXPECT_EQ(load(path("out.tga")), expected);
    EXPECT_EQ(asked, 0) << "a new file needs no question";
    EXPECT_EQ(entries(), std::vector<std::string>{"out.tga"});
}

// Each channel is stored as the low 8 bits of its value plus 0.5 truncated toward zero, whatever the value:
// groups of sixteen channels (the writer takes them together where it can) with values in range, values
// whose whole number needs more than 8 bits or is negative, one past what 32 bits hold among ordinary ones,
// and values no integer holds (stored as 0); the rows' last channels come one by one.
TEST_F(TGAFileTest, StoresEachChannelAsTheLowByteOfItsRoundedValue) {
    const float inf = INFINITY, nan = NAN;
    const std::vector<std::pair<const char *, std::vector<float>>> groups = {
        {"in range, halves going up",
         {0, 0.5f, 1.49f, 254.5f, 255, 127.5f, 3, 4.4f, 5.6f, 6, 7, 8.5f, 9, 10, 11, 12.49f}},
        {"more than 8 bits, or negative",
         {-1.7f, -300.2f, 300.7f, 511.5f, 65535.4f, 33554434.0f, -0.4f, -0.6f, 256, 1e6f, -1e6f, 1000.5f, 13, 14,
          15, 16}},
        {"one past 32 bits among ordinary values",
         {17, 18, 19, 20, 2000000128.0f, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
        {"no integer holds them", {nan, inf, -inf, 1e30f, -1e30f, 9.5e18f, 32, 33, 34, 35, 36, 37, 38, 39, 40, -nan}},
        {"the rows' last channels, one by one", {41.5f, -2.5f, 3e9f, nan, 44, 45, 46, 47}},
    };
    std::vector<float> channels;
    // Joins the groups into one run of channels. A row takes 36 of them, so the third group is
    // split: its first four values end row 0 and the rest begin row 1.
    for (const auto &group : groups)
        channels.insert(channels.end(), group.second.begin(), group.second.end());
    ASSERT_EQ(channels.size(), 72u); // 12 x 2 pixels: two rows of 36 channels, 16 + 16 + 4 each
    TGAFile picture;
    picture.resize(12, 2);
    for (int i = 0; i < 24; ++i)
        picture.setPixel(i, 0, Colour{channels[3 * i], channels[3 * i + 1], channels[3 * i + 2]});
    must(picture.write(path("low.tga")));

    // Works out the expected byte independently of the writer. The 0.5 is added in float: -1.7
    // becomes -1.2, truncates to -1 and is stored as 255, while 300.7 becomes 301 and is stored as
    // 301 - 256 = 45.
    const auto storedByte = [](float v) {
        const double t = std::trunc(double(v + 0.5f));
        // The bound lies just under 2^63, about 9.22e18, so the cast to int64_t stays defined. A
        // NaN fails the comparison and so takes the zero branch, as the infinities do.
        return std::fabs(t) < 9.0e18 ? uint8_t(int64_t(t) & 0xFF) : uint8_t(0);
    };
    const Bytes file = load(path("low.tga"));
    ASSERT_EQ(file.size(), 18u + 72u);
    size_t first = 0;
    for (const auto &[what, values] : groups) {
        for (size_t k = first; k < first + values.size(); ++k) {
            // Channel 0 opens the top row and so sits at 18 + 36 = 54; channel 36 opens the bottom
            // row and sits at 18.
            const size_t row = k / 36, at = 18 + (1 - row) * 36 + k % 36; // the bottom row is stored first
            EXPECT_EQ(int(file[at]), int(storedByte(channels[k]))) << what << ": channel " << k << " = " << channels[k];
        }
        first += values.size();
    }
}

TEST_F(TGAFileTest, ReadsBackWhatItWrote) {
    TGAFile written;
    written.resize(33, 4);
    // With y at 0 the x index runs through all four rows. Only blue has a fraction, so it alone is
    // rounded on the way to the file: 200.7 comes back as 201 where no identifier bit is placed.
    for (int i = 0; i < 33 * 4; ++i)
        written.setPixel(i, 0, rgb(float(i % 256), float((3 * i) % 256), 200.7f));
    ProfileId id;
    id.setMapName("Lake");
    id.nextLine();
    ASSERT_TRUE(written.embedData(id.data(), ProfileId::kSize));
    must(written.write(path("p.tga")));

    // Bit b of identifier byte k is bit 0 of file byte 18 + 3 * width - 1 - (8k + b): the end of the first
    // stored row (the bottom row) for pictures at least 32 pixels wide.
    const Bytes file = load(path("p.tga"));
    // Bits run backwards from the row's end: k = 0, b = 0 is file byte 18 + 99 - 1 = 116, and k =
    // 1, b = 0 is byte 108.
    for (int k = 0; k < ProfileId::kSize; ++k)
        for (int b = 0; b < 8; ++b)
            ASSERT_EQ(file[size_t(18 + 3 * 33 - 1 - (8 * k + b))] & 1, (id.data()[k] >> b) & 1) << k << "," << b;

    TGAFile read;
    ASSERT_TRUE(must(read.read(path("p.tga"))));
    EXPECT_EQ(read.header(), written.header());
    ASSERT_EQ(read.width(), 33);
    ASSERT_EQ(read.height(), 4);
    // This covers the pixels that carry the identifier too. They match because embedData changed
    // the lowest bits in the written picture itself, not just in the file.
    for (int i = 0; i < 33 * 4; ++i) {
        const Colour &p = *read.pixel(i, 0);
        const Colour &q = *written.pixel(i, 0);
        EXPECT_EQ(p.blue, std::floor(q.blue + 0.5f)) << "pixel " << i;
        EXPECT_EQ(p.green, q.green);
        EXPECT_EQ(p.red, q.red);
    }
    ProfileId back;
    // Filled with a value unlike the identifier's, so that bytes extractData failed to set would
    // show.
    std::fill(back.data(), back.data() + ProfileId::kSize, uint8_t(0xEE));
    ASSERT_TRUE(read.extractData(back.data(), ProfileId::kSize));
    EXPECT_TRUE(std::equal(back.data(), back.data() + 12, id.data()));
    EXPECT_EQ(back.lineCount(), 1);
    EXPECT_TRUE(back.isProfileOf("Lake"));
}

TEST_F(TGAFileTest, ReadErrors) {
    // A 2 by 2 picture needs 12 pixel bytes; this one has 11.
    Bytes shortData = header(2, 2, 2, 24);
    shortData.resize(18 + 11);
    // The header claims 65535 * 65535 * 3 bytes, nearly 13 GB, and 30 follow. The reader must
    // report this as an ordinary read error: an exception from a huge allocation would not be
    // caught as Failed below.
    Bytes huge = header(2, 65535, 65535, 24);
    huge.resize(18 + 30);
    struct Case {
        const char *name;
        Bytes bytes;
        const char *message;
    };
    const Case cases[] = {
        {"ten bytes", Bytes(10, 2), "Premature end of file"},
        {"run-length", header(10, 2, 2, 24), "Bad image header"},
        {"32 bit", header(2, 2, 2, 32), "Only 24 bit pixel depth images are supported"},
        {"short data", shortData, "Error while reading file"},
        {"header claims more than the file holds", huge, "Error while reading file"},
    };
    for (const Case &c : cases) {
        save(path("bad.tga"), c.bytes);
        TGAFile picture;
        try {
            must(picture.read(path("bad.tga")));
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Failed &e) {
            EXPECT_EQ(std::string(e.what()), path("bad.tga") + ": " + c.message) << c.name;
        }
    }
    // A missing file is no error: read returns false and the picture stays empty.
    TGAFile picture;
    EXPECT_FALSE(must(picture.read(path("missing.tga"))));
    EXPECT_EQ(picture.width(), 0);
}

TEST_F(TGAFileTest, ReadIgnoresOtherHeaderFields) {
    // An identification field and the top-left origin bit are not honoured: bytes after the header are the
    // bottom row, and the header comes back unchanged on the next write.
    Bytes file = header(2, 1, 2, 24);
    // Claims a three byte identification field. If the reader skipped it, only 3 of the 6 pixel
    // bytes would be left for the two pixels.
    file[0] = 3;
    file[17] = 0x20;
    file.insert(file.end(), {1, 2, 3, 4, 5, 6});
    save(path("odd.tga"), file);
    TGAFile picture;
    ASSERT_TRUE(must(picture.read(path("odd.tga"))));
    EXPECT_EQ(picture.pixel(0, 1)->blue, 1.0f);
    EXPECT_EQ(picture.pixel(0, 0)->red, 6.0f);
    // The file exists and this picture has no question to ask, so without the flag the write would
    // be declined.
    picture.overwriteAll = true;
    must(picture.write(path("odd.tga")));
    EXPECT_EQ(load(path("odd.tga")), file);
}

// The owner's answer decides; "all" answers for every later file of the picture. Without a question an
// existing file is kept.
TEST_F(TGAFileTest, OverwriteQuestion) {
    struct Case {
        const char *what;
        std::vector<OverwriteAnswer> answers;
        bool written;
    };
    const Case cases[] = {
        {"yes", {OverwriteAnswer::Yes}, true},
        {"no", {OverwriteAnswer::No}, false},
        {"all", {OverwriteAnswer::All}, true},
    };
    const Bytes old = {'o', 'l', 'd'};
    for (const Case &c : cases) {
        save(path("old.tga"), old);
        std::vector<std::string> asked;
        TGAFile picture([&](const std::string &name) {
            asked.push_back(name);
            // Each case holds one answer, so the test relies on a single question per write; a
            // second one would index past the end.
            return c.answers[asked.size() - 1];
        });
        picture.resize(1, 1);
        EXPECT_EQ(must(picture.write(path("old.tga"))), c.written ? PictureWrite::Written : PictureWrite::Declined)
            << c.what;
        EXPECT_EQ(asked, std::vector<std::string>{path("old.tga")}) << c.what;
        EXPECT_EQ(load(path("old.tga")) != old, c.written) << c.what;
        EXPECT_EQ(entries(), std::vector<std::string>{"old.tga"});
    }
    // The last case has overwritten the file, so the old bytes are put back before trying a
    // picture without a question.
    save(path("old.tga"), old);
    TGAFile unasked;
    unasked.resize(1, 1);
    EXPECT_EQ(must(unasked.write(path("old.tga"))), PictureWrite::Declined) << "nobody to ask";
    EXPECT_EQ(load(path("old.tga")), old);
}

TEST_F(TGAFileTest, NoQuestionWhenAllowed) {
    save(path("a.tga"), {1});
    save(path("b.tga"), {1});
    save(path("c.tga"), {1});
    std::vector<std::string> asked;
    TGAFile picture([&](const std::string &name) {
        asked.push_back(name);
        return OverwriteAnswer::All;
    });
    picture.resize(1, 1);
    // Allowing the same name twice must do no harm. The permission covers that name alone, as the
    // question about b.tga shows.
    picture.allowOverwrite(path("a.tga"));
    picture.allowOverwrite(path("a.tga"));
    must(picture.write(path("a.tga")));
    must(picture.write(path("new.tga")));
    EXPECT_EQ(asked, std::vector<std::string>{}) << "allowed name and new file";
    // The question for b.tga is answered with All, so c.tga is replaced without another one. The
    // order matters: a.tga and new.tga come first, while no such answer has been given.
    must(picture.write(path("b.tga")));
    must(picture.write(path("c.tga")));
    EXPECT_EQ(asked, std::vector<std::string>{path("b.tga")}) << "all answers for good";
    for (const char *name : {"a.tga", "b.tga", "c.tga", "new.tga"})
        EXPECT_EQ(load(path(name)).size(), 21u) << name;

    // The flag replaces the file with neither a question nor a permission. Two pixels make 18 + 6
    // = 24 bytes, against 21 before, so the size shows the new write.
    TGAFile forced;
    forced.overwriteAll = true;
    forced.resize(2, 1);
    EXPECT_EQ(must(forced.write(path("a.tga"))), PictureWrite::Written);
    EXPECT_EQ(load(path("a.tga")).size(), 24u);
}

#if defined(__unix__)
// A write that fails part-way (here: the file size limit, as on a full disk) leaves the earlier picture
// as it was and no temporary file behind.
TEST_F(TGAFileTest, FailedWriteKeepsEarlierPicture) {
    const Bytes earlier(40, 7);
    save(path("survey.tga"), earlier);
    TGAFile picture;
    picture.overwriteAll = true;
    // The picture needs 18 + 100 * 100 * 3 = 30018 bytes, far more than the 1000 byte limit set
    // below, so writing it cannot succeed.
    picture.resize(100, 100);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write call fail with an error that TGAFile can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; with the hard limit unchanged, the process may raise it
    // again afterwards.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        must(picture.write(path("survey.tga")));
    } catch (const Failed &e) {
        message = e.what();
    }
    // Limit and handler belong to the whole process, so they are restored before any check runs.
    // The message is kept outside the try block for this, and stays empty if the write does not
    // fail.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(message, path("survey.tga") + ": Error while writing file");
    EXPECT_EQ(load(path("survey.tga")), earlier);
    EXPECT_EQ(entries(), std::vector<std::string>{"survey.tga"});
}
#endif

TEST_F(TGAFileTest, WriteErrors) {
    TGAFile picture;
    picture.resize(1, 1);
    try {
        must(picture.write(path("no/such/folder.tga")));
        ADD_FAILURE() << "no error";
    } catch (const Failed &e) {
        EXPECT_EQ(std::string(e.what()), path("no/such/folder.tga") + ": Unable to open file for writing");
    }
    TGAFile wide;
    // The header's width field has 16 bits, so 65535 is the largest width; 65536 would be stored
    // as 0.
    wide.resize(65536, 1);
    EXPECT_THROW(must(wide.write(path("wide.tga"))), Failed) << "a header cannot hold the width";
    // Neither failure may leave anything behind, whether a created folder, a partial picture or a
    // temporary file.
    EXPECT_EQ(entries(), std::vector<std::string>{});
}

TEST(ProfileId, MapNamesCompareOverNineBytes) {
    struct Case {
        const char *stored;
        const char *map;
        bool same;
    };
    const Case cases[] = {
        {"Lake", "Lake", true},
        {"Lake", "Lake Two", false},
        {"LakeTwoXYZ", "LakeTwoXY", true}, // only 9 bytes are kept and compared
        {"LakeTwoXY", "LakeTwoXYZW", true},
        {"Lake", "lake", false},
        {"", "", true},
    };
    for (const Case &c : cases) {
        ProfileId id;
        id.setMapName(c.stored);
        EXPECT_EQ(id.isProfileOf(c.map), c.same) << c.stored << " / " << c.map;
    }
    ProfileId id;
    id.setMapName("Lake");
    // The magic 0x1234 is stored low byte first, and the name starts at byte 3 with zeros filling
    // its nine bytes.
    const uint8_t expected[12] = {0x34, 0x12, 0, 'L', 'a', 'k', 'e', 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(expected, expected + 12, id.data()));
    id.data()[0] = 0x35;
    EXPECT_FALSE(id.isProfileOf("Lake")) << "wrong magic";

    // The count wraps in one byte, from 255 to 0. The label position is 8 times the count taken as
    // a signed byte: 255 counts as -1 and gives -8, while 2 gives 16.
    id.setLineCount(255);
    EXPECT_EQ(id.labelY(), -8);
    id.nextLine();
    EXPECT_EQ(id.lineCount(), 0);
    id.setLineCount(2);
    EXPECT_EQ(id.labelY(), 16);
}

} // namespace
