// The gallery's PNG files and thumbnails: every pixel of the picture as given, read back by another PNG
// reader (stb_image), whatever the back end that deflated them; thumbnails at the page's sizes.
#include "gallerypage/GalleryPage.h"
#include "gallerypage/PngPicture.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

using namespace prospectra;

namespace {

// A picture like a survey's: grey land in bands (which PNG's row filters pack), coloured markers here and
// there, and a top row of red, so that a picture upside down shows.
RgbPixels surveyLike(int32_t width, int32_t height, unsigned seed) {
    std::mt19937 random(seed);
    RgbPixels picture{{width, height}, std::vector<uint8_t>(3 * size_t(width) * size_t(height))};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t *p = &picture.pixels[3 * (size_t(y) * size_t(width) + size_t(x))];
            const uint8_t grey = uint8_t(40 + (x / 7 + y / 5) % 90);
            p[0] = p[1] = p[2] = grey;
            if (y == 0)
                p[0] = 255, p[1] = p[2] = 0;
            else if (random() % 50 == 0)
                p[0] = uint8_t(random()), p[1] = uint8_t(random()), p[2] = 0;
        }
    return picture;
}

struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

Decoded decodePng(const std::vector<uint8_t> &png) {
    Decoded decoded;
    int channels = 0;
    unsigned char *pixels = stbi_load_from_memory(png.data(), int(png.size()), &decoded.width, &decoded.height,
                                                  &channels, 3);
    if (pixels) {
        decoded.pixels.assign(pixels, pixels + 3 * size_t(decoded.width) * size_t(decoded.height));
        stbi_image_free(pixels);
    }
    return decoded;
}

std::vector<uint8_t> readBytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngPicture, HoldsEveryPixelAsGiven) {
    const PictureSize sizes[] = {{1, 1}, {3, 2}, {64, 64}, {257, 130}, {1024, 7}};
    for (const PictureSize size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const RgbPixels picture = surveyLike(size.width, size.height, unsigned(size.width));
        const std::optional<std::vector<uint8_t>> png = EncodePng(picture.view());
        ASSERT_TRUE(png);
        const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        ASSERT_GE(png->size(), signature.size());
        EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png->begin()));
        const Decoded decoded = decodePng(*png);
        EXPECT_EQ(decoded.width, size.width);
        EXPECT_EQ(decoded.height, size.height);
        EXPECT_EQ(decoded.pixels, picture.pixels);
    }
}

// Rows further apart than their pixels, as a toolkit's pictures keep them: only the pixels go in.
TEST(PngPicture, TakesRowsWithPaddingBetweenThem) {
    const RgbPixels picture = surveyLike(5, 4, 3);
    const size_t stride = 3 * 5 + 9;
    std::vector<uint8_t> padded(stride * 4, 0xEE);
    for (size_t y = 0; y < 4; ++y)
        std::copy_n(&picture.pixels[y * 15], 15, &padded[y * stride]);
    const std::optional<std::vector<uint8_t>> png = EncodePng({{5, 4}, padded.data(), stride});
    ASSERT_TRUE(png);
    EXPECT_EQ(decodePng(*png).pixels, picture.pixels);
}

TEST(PngPicture, RefusesAPictureWithoutPixels) {
    const uint8_t pixel[3] = {1, 2, 3};
    const RgbPicture cases[] = {
        {{0, 5}, pixel, 0}, {{5, 0}, pixel, 15}, {{1, 1}, nullptr, 3}, {{2, 1}, pixel, 3} /* rows shorter than their pixels */};
    for (const RgbPicture &picture : cases) {
        EXPECT_FALSE(EncodePng(picture));
        EXPECT_TRUE(Thumbnail(picture).pixels.empty());
    }
}

// The page states the size by this rule, and the file has it (a side of at least one pixel).
TEST(PngPicture, ThumbnailsFitTheirSquare) {
    const struct {
        PictureSize picture, stated, file;
    } cases[] = {
        {{64, 64}, {64, 64}, {64, 64}},
        {{160, 160}, {160, 160}, {160, 160}},
        {{160, 20}, {160, 20}, {160, 20}},
        {{161, 160}, {160, 159}, {160, 159}},
        {{256, 128}, {160, 80}, {160, 80}},
        {{96, 200}, {76, 160}, {76, 160}},
        {{1000, 3}, {160, 0}, {160, 1}},
        {{1024, 1024}, {160, 160}, {160, 160}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.picture.width) + " x " + std::to_string(c.picture.height));
        EXPECT_EQ(ThumbnailSize(c.picture), c.stated);
        const RgbPixels picture = surveyLike(c.picture.width, c.picture.height, 1);
        const RgbPixels thumbnail = Thumbnail(picture.view());
        EXPECT_EQ(thumbnail.size, c.file);
        EXPECT_EQ(thumbnail.pixels.size(), 3 * size_t(c.file.width) * size_t(c.file.height));
        // A picture that fits is its own thumbnail.
        if (c.file == c.picture) {
            EXPECT_EQ(thumbnail.pixels, picture.pixels);
        }
    }
}

// A shrunk thumbnail keeps the picture's colours where they are: one flat colour stays that colour, and the
// red top row stays at the top.
TEST(PngPicture, ThumbnailsKeepColoursInPlace) {
    RgbPixels flat{{400, 300}, {}};
    for (int i = 0; i < 400 * 300; ++i)
        flat.pixels.insert(flat.pixels.end(), {30, 120, 200});
    const RgbPixels small = Thumbnail(flat.view());
    ASSERT_EQ(small.size, (PictureSize{160, 120}));
    for (size_t i = 0; i < small.pixels.size(); i += 3)
        ASSERT_EQ(std::vector<uint8_t>(small.pixels.begin() + long(i), small.pixels.begin() + long(i) + 3),
                  (std::vector<uint8_t>{30, 120, 200}));

    RgbPixels banded{{320, 320}, std::vector<uint8_t>(3 * 320 * 320, 0)};
    for (int x = 0; x < 320 * 20; ++x)
        banded.pixels[3 * size_t(x)] = 255; // the top 20 rows red, the rest black
    const RgbPixels shrunk = Thumbnail(banded.view());
    ASSERT_EQ(shrunk.size, (PictureSize{160, 160}));
    EXPECT_GT(shrunk.pixels[3 * (160 * 2 + 80)], 200) << "red near the top";
    EXPECT_EQ(shrunk.pixels[3 * (160 * 100 + 80)], 0) << "black below";
}

TEST(PngPicture, GalleryFilesHoldThePictureAndItsThumbnail) {
    TempDir folder;
    const RgbPixels picture = surveyLike(300, 200, 5);
    ASSERT_TRUE(WriteGalleryPictures(folder.path().string(), 6, 12, "Lava Run", picture.view()));
    const Decoded full = decodePng(readBytes(folder.path() / "07-Lava_Run.png"));
    EXPECT_EQ(full.pixels, picture.pixels);
    const Decoded small = decodePng(readBytes(folder.path() / "07-Lava_Run-small.png"));
    EXPECT_EQ(small.width, 160);
    EXPECT_EQ(small.height, 106);
    EXPECT_EQ(small.pixels, Thumbnail(picture.view()).pixels);
    // A folder that cannot be written: neither file, and the answer says so.
    EXPECT_FALSE(WriteGalleryPictures((folder.path() / "missing").string(), 0, 1, "Lava Run", picture.view()));
}

} // namespace
