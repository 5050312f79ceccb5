#include "imaging/Image.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <stdexcept>
#include <vector>

using namespace prospectra;

namespace {

const Colour kBlack{};
const Colour kWhite = rgb(255, 255, 255);

Colour grey(float g) { return Colour{g, g, g}; }

Image filled(int w, int h, const Colour &c) {
    Image image;
    image.resize(w, h);
    image.fill(c);
    return image;
}

// A source whose pixel (x, y) reads red x, green y, blue 1, so every placed pixel tells where it came from.
Image coordinates(int w, int h) {
    Image image;
    image.resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, rgb(float(x), float(y), 1));
    return image;
}

void expectColour(const Colour &actual, const Colour &expected, const std::string &where) {
    EXPECT_FLOAT_EQ(actual.blue, expected.blue) << where;
    EXPECT_FLOAT_EQ(actual.green, expected.green) << where;
    EXPECT_FLOAT_EQ(actual.red, expected.red) << where;
}

// The plain definition of stamp: copy, blacken, blend the kernel on every marked pixel of the copy.
void referenceStamp(Image &image, const Image &kernel) {
    const Image original(image);
    image.fill(kBlack);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!sameColour(*original.pixel(x, y), kBlack))
                image.blend(kernel, x - kernel.width() / 2, y - kernel.height() / 2, kWhite, *original.pixel(x, y));
}

TEST(Image, ResizeGivesBlackPictureWithoutValuePlane) {
    Image image = filled(3, 3, kWhite);
    image.setValue(1, 1, 5);
    image.resize(4, 2);
    EXPECT_EQ(image.width(), 4);
    EXPECT_EQ(image.height(), 2);
    EXPECT_FALSE(image.hasValues());
    EXPECT_EQ(image.largestValue(), 0.0f);
    for (int i = 0; i < 8; ++i)
        expectColour(*image.pixel(i, 0), kBlack, "pixel " + std::to_string(i));
}

// Map-sized pictures come from another allocator than small ones: black too, and black again after reuse.
TEST(Image, MapSizedPicturesStartBlackEveryTime) {
    Image picture;
    for (int round = 0; round < 2; ++round) {
        picture.resize(1024, 700);
        for (int64_t i = 0; i < picture.size(); i += 4099) {
            const Colour *c = picture.pixel(int32_t(i), 0);
            ASSERT_EQ(c->blue + c->green + c->red, 0.0f) << i;
        }
        picture.setValue(1023, 699, 5.0f);
        picture.fill(rgb(1, 2, 3));
        picture.valuesToGrey(255);
        EXPECT_EQ(picture.pixel(1023, 699)->red, 255.0f);
        EXPECT_EQ(picture.pixel(0, 0)->red, 0.0f);
    }
}

TEST(Image, PlacementCutsSourceAtTheEdges) {
    struct Case {
        const char *name;
        int w, h, x, y;
        int destX, destY, columns, rows, sx, sy; // expected covered block and its source origin
    };
    const Case cases[] = {
        {"inside", 3, 2, 4, 5, 4, 5, 3, 2, 0, 0},
        {"over top-left", 5, 5, -2, -2, 0, 0, 3, 3, 2, 2},
        {"over bottom-right", 5, 5, 8, 7, 8, 7, 2, 3, 0, 0},
        {"at right edge", 5, 5, 10, 0, 0, 0, 0, 0, 0, 0},
        {"at bottom edge", 5, 5, 0, 10, 0, 0, 0, 0, 0, 0},
        {"fully left", 5, 5, -5, 0, 0, 0, 0, 0, 0, 0},
        // Over both side edges the right-hand limit is taken before the left cut: 5 columns, not 10.
        {"over left and right", 20, 1, -5, 3, 0, 3, 5, 1, 5, 0},
    };
    const Colour sentinel = rgb(0, 0, 99);
    for (const Case &c : cases) {
        Image dest = filled(10, 10, sentinel);
        dest.copy(coordinates(c.w, c.h), c.x, c.y);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                const bool covered =
                    x >= c.destX && x < c.destX + c.columns && y >= c.destY && y < c.destY + c.rows;
                const Colour expected =
                    covered ? rgb(float(c.sx + x - c.destX), float(c.sy + y - c.destY), 1) : sentinel;
                expectColour(*dest.pixel(x, y), expected,
                             std::string(c.name) + " at " + std::to_string(x) + "," + std::to_string(y));
            }
        }
    }
}

TEST(Image, BlendWeighsAndClampsEachChannel) {
    struct Case {
        const char *name;
        Colour dest, source, keep, add, expected;
    };
    const Case cases[] = {
        {"white onto 200 saturates", grey(200), kWhite, kWhite, kWhite, kWhite},
        {"add 100 per channel", grey(50), kWhite, kWhite, grey(100), grey(150)},
        {"keep half, add none", rgb(200, 100, 10), kWhite, grey(127.5f), kBlack, rgb(100, 50, 5)},
        {"negative source clamps at 0", grey(10), grey(-100), kWhite, kWhite, kBlack},
        {"channels apart", rgb(10, 20, 30), rgb(255, 0, 255), kWhite, rgb(0, 255, 51), rgb(10, 20, 81)},
    };
    for (const Case &c : cases) {
        Image dest = filled(1, 1, c.dest);
        Colour source = c.source;
        dest.blend(Image(&source, 1, 1), 0, 0, c.keep, c.add);
        expectColour(*dest.pixel(0, 0), c.expected, c.name);
    }
    Image black = filled(1, 1, kBlack);
    Colour white = kWhite;
    black.blendAlpha(Image(&white, 1, 1), 0, 0, 0.5f);
    expectColour(*black.pixel(0, 0), grey(127.5f), "blendAlpha one half");
}

TEST(Image, CopyKeyedSkipsKeyColourByItsOwnEquality) {
    // Red and green compare as truncated whole numbers, blue exactly.
    std::array<Colour, 3> source = {rgb(10.7f, 20.2f, 5), rgb(10, 20, 5.5f), rgb(11, 20, 5)};
    Image dest = filled(3, 1, grey(1));
    dest.copyKeyed(Image(source.data(), 3, 1), 0, 0, rgb(10, 20, 5));
    expectColour(*dest.pixel(0, 0), grey(1), "same after truncation");
    expectColour(*dest.pixel(1, 0), source[1], "blue differs");
    expectColour(*dest.pixel(2, 0), source[2], "red differs");
}

TEST(Image, ValuesToGreyScalesLargestToLevelLow8Bits) {
    struct Case {
        int level;
        std::vector<float> values; // stored at pixels 0, 1, ...
        std::vector<float> grey;   // expected grey of pixels 0, 1, ...; the rest must be 0
    };
    const Case cases[] = {
        {255, {3, 6}, {127, 255}},        // 127.5 truncated
        {511, {3, 6}, {127, 255}},        // only the low 8 bits of the level count
        {255, {-0.05f, 1}, {244, 255}},   // -12.75 truncates to -12, whose low 8 bits are 244
        {255, {6, 3}, {255, 127}},        // a later smaller value does not lower the largest
    };
    for (const Case &c : cases) {
        Image image = filled(4, 1, grey(9));
        for (size_t i = 0; i < c.values.size(); ++i)
            image.setValue(int(i), 0, c.values[i]);
        image.valuesToGrey(c.level);
        EXPECT_FALSE(image.hasValues());
        EXPECT_EQ(image.largestValue(), 0.0f);
        for (int i = 0; i < 4; ++i) {
            const float expected = size_t(i) < c.grey.size() ? c.grey[size_t(i)] : 0.0f;
            expectColour(*image.pixel(i, 0), grey(expected), "level " + std::to_string(c.level) +
                                                                 " pixel " + std::to_string(i));
        }
    }
}

TEST(Image, ValuesToGreyWithoutUsableValuesChangesNothing) {
    Image never = filled(2, 1, grey(9));
    never.valuesToGrey(255);
    expectColour(*never.pixel(1, 0), grey(9), "no plane");

    Image zeros = filled(2, 1, grey(9));
    zeros.setValue(0, 0, 0);
    zeros.valuesToGrey(255);
    EXPECT_TRUE(zeros.hasValues()) << "a largest value of 0 keeps the plane";
    expectColour(*zeros.pixel(1, 0), grey(9), "largest 0");
}

TEST(Image, StampWithSinglePixelKernelColoursEachPixel) {
    std::array<Colour, 3> pixels = {grey(0), grey(100), rgb(255, 51, 0)};
    Image image(pixels.data(), 3, 1);
    Colour white = kWhite;
    image.stamp(Image(&white, 1, 1));
    expectColour(pixels[1], grey(100), "white kernel keeps grey");
    Colour k = rgb(255, 100, 0);
    image.stamp(Image(&k, 1, 1));
    expectColour(pixels[0], kBlack, "black stays black");
    expectColour(pixels[1], rgb(100, 100.0f * 100 / 255, 0), "tinted grey");
    expectColour(pixels[2], rgb(255, 20, 0), "channel by channel");
}

TEST(Image, StampCentresKernelOnMarkedPixel) {
    Image kernel = coordinates(5, 5);
    Image image;
    image.resize(6, 6);
    image.setPixel(0, 0, kWhite);
    image.stamp(kernel);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            expectColour(*image.pixel(x, y), x < 3 && y < 3 ? *kernel.pixel(x + 2, y + 2) : kBlack,
                         std::to_string(x) + "," + std::to_string(y));
}

// Stamping keeps only a few rows of the original aside; it must agree with the plain definition, overlaps,
// clamping, kernels taller than the picture and marks on every edge included.
TEST(Image, StampAgreesWithPlainDefinition) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> level(0, 255);
    const std::array<std::array<int, 4>, 5> shapes = {{
        {9, 7, 4, 4}, {9, 7, 5, 3}, {6, 4, 1, 9}, {5, 3, 12, 12}, {16, 12, 8, 8},
    }}; // picture w, h, kernel w, h
    for (const auto &shape : shapes) {
        Image kernel;
        kernel.resize(shape[2], shape[3]);
        for (int i = 0; i < shape[2] * shape[3]; ++i)
            kernel.setPixel(i, 0, rgb(float(level(random)), float(level(random)), float(level(random))));
        Image picture;
        picture.resize(shape[0], shape[1]);
        for (int i = 0; i < shape[0] * shape[1]; ++i)
            if (level(random) < 90)
                picture.setPixel(i, 0, rgb(float(level(random)), float(level(random)), float(level(random))));
        Image expected(picture);
        referenceStamp(expected, kernel);
        picture.stamp(kernel);
        for (int i = 0; i < shape[0] * shape[1]; ++i)
            expectColour(*picture.pixel(i, 0), *expected.pixel(i, 0),
                         "shape " + std::to_string(shape[0]) + "x" + std::to_string(shape[1]) + " kernel " +
                             std::to_string(shape[2]) + "x" + std::to_string(shape[3]) + " pixel " +
                             std::to_string(i));
    }
}

TEST(Image, ScaleBrightnessAndStretch) {
    Image image = filled(2, 1, kBlack);
    image.setPixel(0, 0, rgb(50, 25, 10));
    image.scaleBrightness(100);
    expectColour(*image.pixel(0, 0), rgb(100, 50, 20), "brightest 50 becomes 100");
    expectColour(*image.pixel(1, 0), kBlack, "black stays");

    Image black = filled(2, 1, kBlack);
    black.scaleBrightness(100);
    expectColour(*black.pixel(0, 0), kBlack, "all black unchanged");

    Image levels = filled(2, 1, grey(50));
    levels.setPixel(1, 0, grey(150));
    levels.stretch(0, 255);
    expectColour(*levels.pixel(0, 0), kBlack, "lowest to low");
    expectColour(*levels.pixel(1, 0), kWhite, "highest to high");
    Image flat = filled(2, 1, grey(80));
    flat.stretch(0, 255);
    expectColour(*flat.pixel(0, 0), grey(80), "one level unchanged");
}

TEST(Image, GlyphCellsBlendHalfAndCastHalfShadow) {
    // A on grey 100 in white: a lit cell becomes 177.5, a shadow-only pixel 50.
    Image image = filled(10, 10, grey(100));
    image.drawChar('A', 0, 0, kWhite);
    struct Cell {
        int x, y;
        float expected;
    };
    const Cell cells[] = {
        {3, 1, 177.5f}, // lit, first row of A
        {4, 2, 50},     // shadow of (3, 1)
        {5, 2, 177.5f}, // lit; (4, 1) casts no shadow onto a lit cell
        {3, 5, 50},     // shadow of (2, 4)
        {6, 7, 50},     // shadow of the last row's (5, 6)
        {0, 0, 100},    // untouched
        {7, 7, 100},
    };
    for (const Cell &c : cells)
        expectColour(*image.pixel(c.x, c.y), grey(c.expected), std::to_string(c.x) + "," + std::to_string(c.y));

    // The tail of Q in row 7: the lit cell (5, 6) above it casts no shadow onto it, and the tail's own
    // shadow falls below the glyph's 8 rows.
    Image q = filled(10, 10, grey(100));
    q.drawChar('Q', 0, 0, kWhite);
    expectColour(*q.pixel(6, 7), grey(177.5f), "Q tail");
    expectColour(*q.pixel(7, 8), grey(50), "Q tail shadow");
}

TEST(Image, TextGoesInEightPixelCells) {
    auto drawn = [](auto draw) {
        Image image = filled(24, 10, grey(100));
        draw(image);
        std::vector<float> channels;
        for (int i = 0; i < 240; ++i)
            channels.push_back(image.pixel(i, 0)->red);
        return channels;
    };
    const Colour c = rgb(200, 10, 10);
    const auto untouched = drawn([](Image &) {});
    const auto charB = drawn([&](Image &i) { i.drawChar('B', 8, 1, c); });
    EXPECT_NE(charB, untouched);
    EXPECT_EQ(drawn([&](Image &i) { i.drawText("AB", 0, 1, c); }),
              drawn([&](Image &i) { i.drawChar('A', 0, 1, c); i.drawChar('B', 8, 1, c); }));
    EXPECT_EQ(drawn([&](Image &i) { i.drawText("\x01" "B", 0, 1, c); }), charB) << "refused char keeps its cell";
    EXPECT_EQ(drawn([&](Image &i) { i.drawChar('a', 3, 1, c); }), drawn([&](Image &i) { i.drawChar('A', 3, 1, c); }));
    EXPECT_EQ(drawn([&](Image &i) { i.drawChar(127, 0, 0, c); }), untouched);
    EXPECT_EQ(drawn([&](Image &i) { i.drawText("\xC1", 0, 0, c); }), untouched) << "bytes above 127 are negative";
    EXPECT_EQ(drawn([&](Image &i) { i.drawChar('W', 23, 0, c); }), untouched) << "column 0 is always dark";
    EXPECT_EQ(drawn([&](Image &i) { i.drawChar('W', -9, 0, c); }), untouched);
    EXPECT_NE(drawn([&](Image &i) { i.drawChar('W', -4, -4, c); }), untouched) << "partly outside still draws";
}

TEST(Image, EmbedDataCapacityAndPlacement) {
    const std::array<uint8_t, 12> id = {0x34, 0x12, 2, 'L', 'a', 'k', 'e', 0, 0, 0, 0, 0x81};
    Image small = filled(31, 1, grey(10.3f));
    EXPECT_FALSE(small.embedData(id.data(), 12));
    expectColour(*small.pixel(30, 0), grey(10.3f), "too small: unchanged");
    std::array<uint8_t, 12> out{};
    EXPECT_FALSE(small.extractData(out.data(), 12));

    Image image = filled(40, 1, grey(10.3f));
    image.setPixel(39, 0, rgb(200.6f, 0.4f, 254.5f));
    ASSERT_TRUE(image.embedData(id.data(), 12));
    for (int x = 0; x < 8; ++x)
        expectColour(*image.pixel(x, 0), grey(10.3f), "before the last 32 pixels");
    for (int x = 8; x < 39; ++x) {
        const Colour &p = *image.pixel(x, 0);
        for (float v : {p.blue, p.green, p.red})
            EXPECT_TRUE(v == 10.0f || v == 11.0f) << "rounded 10 with a data bit, pixel " << x << ": " << v;
    }
    // Byte 0 (0x34) starts at the last red channel: bits 0, 1, 2 are 0, 0, 1 -> red 200 (201 rounded),
    // green 0, blue 255 (254.5 rounded is 255 whose bit 0 becomes 1).
    expectColour(*image.pixel(39, 0), rgb(200, 0, 255), "last pixel");
    // Byte 11 bit 7 is channel 96 - 1 - 95 = 0 of the last 32 pixels: blue of pixel 8; 0x81 sets it.
    EXPECT_EQ(image.pixel(8, 0)->blue, 11.0f);
    ASSERT_TRUE(image.extractData(out.data(), 12));
    EXPECT_EQ(out, id);
}

// blendStampedValues against its definition (valuesToGrey, stamp, blend on a copy), for the band path and
// for each case that takes the plain way: no values, values whose largest is 0, per-channel keep and add;
// each on a picture of the markers' size and on pictures larger and smaller than them, as a continued
// picture may be (the markers are stamped at their own size and added where they overlap).
TEST(Image, BlendStampedValuesAgreesWithStampThenBlend) {
    struct Case {
        const char *what;
        std::vector<std::pair<int, float>> values; // pixel, value
        Colour keep, add;
    };
    const Case cases[] = {
        {"weights of both signs, one keep and add", {{0, 3}, {17, 12}, {18, 12}, {50, -4}, {119, 7.5f}},
         kWhite, grey(200)},
        {"no value plane: the markers' own pixels are stamped", {}, kWhite, grey(90)},
        {"largest value 0: the markers' own pixels are stamped", {{3, -2}, {40, 0}}, kWhite, grey(90)},
        {"keep and add per channel", {{5, 1}, {64, 2}}, rgb(255, 200, 100), rgb(10, 250, 1000)},
    };
    struct Size {
        int width, height;
    };
    const Size pictureSizes[] = {{12, 10}, {15, 10}, {9, 10}, {12, 13}, {12, 6},
                                 {16, 14}, {5, 4},   {14, 3}, {3, 12},  {0, 0}};
    Image kernel = coordinates(7, 5);
    kernel.multiply(rgb(20, 30, 255));
    for (const Case &c : cases) {
        for (const Size &size : pictureSizes) {
            const std::string where = std::string(c.what) + ", picture " + std::to_string(size.width) + " x " +
                                      std::to_string(size.height) + " for markers 12 x 10";
            Image picture = coordinates(size.width, size.height);
            Image markers = filled(12, 10, kBlack);
            markers.setPixel(4, 4, grey(100));
            markers.setPixel(11, 9, rgb(255, 0.5f, 0));
            for (const auto &[pixel, value] : c.values)
                markers.setValue(pixel, 0, value);
            Image expected(picture);
            Image stamped(markers);
            for (const auto &[pixel, value] : c.values)
                stamped.setValue(pixel, 0, value);
            stamped.valuesToGrey(255);
            stamped.stamp(kernel);
            expected.blend(stamped, 0, 0, c.keep, c.add);

            picture.blendStampedValues(markers, kernel, 255, c.keep, c.add);
            ASSERT_EQ(picture.width(), size.width) << where;
            ASSERT_EQ(picture.height(), size.height) << where;
            for (int i = 0; i < picture.size(); ++i) {
                const Colour &a = *picture.pixel(i, 0), &e = *expected.pixel(i, 0);
                EXPECT_TRUE(a.blue == e.blue && a.green == e.green && a.red == e.red) << where << ", pixel " << i;
            }
            EXPECT_EQ(markers.hasValues(), !c.values.empty()) << where << ": the markers are left as they were";
        }
    }
    Image picture = filled(12, 10, kBlack);
    picture.setValue(3, 3, 1);
    EXPECT_THROW(picture.blendStampedValues(picture, kernel, 255, kWhite, kWhite), std::invalid_argument);
}

} // namespace
