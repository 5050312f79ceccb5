// The page's texts and numbers: written the same in every locale and on every platform, and as the page
// has always written them (numbers in six significant digits with halves rounded away from zero, facts
// trimmed of Unicode's blanks, file names counted in UTF-16 code units).
#include "base/FileNameRule.h"
#include "gallerypage/GalleryPage.h"
#include "gallerypage/PageText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace prospectra;

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(PageText, ShortNumbers) {
    const std::pair<double, const char *> cases[] = {
        {0, "0"}, {-0.0, "0"}, {0.5, "0.5"}, {62.5, "62.5"}, {736, "736"}, {-123.456, "-123.456"},
        {123456, "123456"}, {1e6, "1e+06"}, {1234567, "1.23457e+06"}, {999999.5, "1e+06"},
        {101012.5, "101013"} /* an exact half: away from zero, not to even */, {1463.125, "1463.13"},
        {0.0001, "0.0001"}, {0.00001, "1e-05"}, {2.5e-5, "2.5e-05"}, {1e21, "1e+21"}, {1e100, "1e+100"},
        {std::nan(""), "nan"}, {-std::nan(""), "nan"}, {kInfinity, "inf"}, {-kInfinity, "-inf"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(ShortNumber(value), text) << value;
}

TEST(PageText, FixedNumbers) {
    const struct {
        double value;
        int decimals;
        const char *text;
    } cases[] = {
        {0.8, 3, "0.800"}, {0.25, 1, "0.3"} /* an exact half */, {0.35, 1, "0.3"} /* a little below one */,
        {0.0625, 3, "0.063"}, {51567.5625, 3, "51567.563"}, {0.0005, 3, "0.001"}, {62.5, 1, "62.5"},
        {-0.0001, 1, "-0.0"}, {-0.0, 1, "0.0"}, {0, 3, "0.000"}, {99.96, 1, "100.0"},
        {1e21, 1, "1000000000000000000000.0"}, {std::nan(""), 3, "nan"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FixedNumber(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
}

TEST(PageText, NumberInTakesTheWholeTextOrNothing) {
    const std::pair<const char *, std::optional<double>> cases[] = {
        {"12", 12}, {"-3", -3}, {"+3", 3}, {".5", 0.5}, {"5.", 5}, {"-.5", -0.5}, {"1e5", 1e5}, {"1E+05", 1e5},
        {"1.5e-3", 0.0015}, {"00012", 12}, {"1e-310", 1e-310} /* below the normal range, still a number */,
        {"0e-400", 0}, {"inf", kInfinity}, {"-INF", -kInfinity}, {"+iNf", kInfinity},
        {"", std::nullopt}, {".", std::nullopt}, {"-", std::nullopt}, {"e5", std::nullopt}, {"1e", std::nullopt},
        {"1.e", std::nullopt}, {"--1", std::nullopt}, {"0x10", std::nullopt}, {"1,000", std::nullopt},
        {"1 2", std::nullopt}, {"12abc", std::nullopt}, {"infinity", std::nullopt}, {"1e400", std::nullopt},
        {"1e-400", std::nullopt}, {"+nan", std::nullopt}, {"\xd9\xa3", std::nullopt} /* an Arabic-Indic 3 */,
    };
    for (const auto &[text, number] : cases)
        EXPECT_EQ(NumberIn(text), number) << text;
    EXPECT_TRUE(std::isnan(NumberIn("NaN").value_or(0)));
}

TEST(PageText, NumbersInFindsEveryDecimal) {
    const std::pair<const char *, std::vector<double>> cases[] = {
        {"2, 4, 10", {2, 4, 10}}, {"32 x 23", {32, 23}}, {"1.5.2", {1.5, 2}}, {"3. and .5", {3, 5}},
        {"-7", {7}}, {"no numbers", {}}, {"", {}},
        {"1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         " x 2",
         {kInfinity, 2}},
    };
    for (const auto &[text, numbers] : cases)
        EXPECT_EQ(NumbersIn(text), numbers) << text;
}

TEST(PageText, FactsAreSafeTrimmedText) {
    const std::pair<std::string, std::string> cases[] = {
        {"  Hot \x01lava\t", "Hot  lava"},
        {"caf\xe9", "caf\xc3\xa9"},                      // 8-bit text as Latin-1
        {"caf\xc3\xa9", "caf\xc3\xa9"},                  // UTF-8 as it is
        {"\xc2\xa0Hot\xe3\x80\x80", "Hot"},              // no-break and ideographic blanks
        {"\x85Hot\xa0", "Hot"},                          // the same blanks in 8-bit text
        {"\xef\xbb\xbfHot", "Hot"},                      // a byte-order mark is not part of the text
        {"\xe2\x80\x8bHot", "\xe2\x80\x8bHot"},          // a zero-width space is no blank
        {"a\x7f" "b", "a b"},
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},    // an encoded surrogate is no UTF-8
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(FactText(bytes), text) << bytes;
    EXPECT_EQ(HtmlEscaped("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;'&amp;'&lt;/a&gt;");
}

TEST(PageText, FileNamesAreNumberAndPlainLetters) {
    const std::string fortyFive(45, 'W');
    const std::string smiley = "\xf0\x9f\x98\x80"; // two UTF-16 code units
    const struct {
        int index, count;
        std::string name, file;
    } cases[] = {
        {0, 3, "Lava Run", "01-Lava_Run.png"},
        {6, 9999, "<b>Tom & \"Jerry\"</b> ../../etc", "0007-_b_Tom_Jerry_b_etc.png"},
        {99999, 100000, "A-1", "100000-A-1.png"},
        {0, 1, fortyFive, "01-" + std::string(40, 'W') + ".png"},
        {0, 1, std::string(38, 'W') + smiley + "XY", "01-" + std::string(38, 'W') + "_.png"},
        {0, 1, std::string(39, 'W') + smiley + "XY", "01-" + std::string(39, 'W') + "_.png"},
        {0, 1, "Caf\xc3\xa9 \xc3\xa9t\xc3\xa9", "01-Caf_t_.png"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GalleryPictureName(c.index, c.count, c.name), c.file) << c.name;
        EXPECT_EQ(GalleryThumbnailName(c.index, c.count, c.name), c.file.substr(0, c.file.size() - 4) + "-small.png");
    }
}

// The batch names its pictures after the maps: a map named as a device, or with a name Windows would change,
// still gives files Windows takes as they are.
TEST(PageText, FileNamesOfAnyMapAreWindowsNames) {
    for (const char *name : {"aux", "CON", "nul.tnt", "com1", "x.", "map ", "a:b\\c", "*?", "LPT1 .tnt", ""}) {
        const std::string files[] = {GalleryPictureName(0, 1, name), GalleryThumbnailName(0, 1, name),
                                     GalleryPictureName(41, 9999, name)};
        for (const std::string &file : files)
            EXPECT_FALSE(windowsNameProblem(file)) << name << " -> " << file << ": " << *windowsNameProblem(file);
    }
}

} // namespace
