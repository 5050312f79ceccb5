/*
 * Checks the pictures that KernelFactory::create builds from a kind, a size and a colour. Each
 * test makes its own factory and compares sizes, chosen pixels or the count of held kernels with
 * figures worked out by hand. The returned pointers stay the factory's property: release gives one
 * back early, and the factory destroys the rest at its end.
 */
#include "imaging/KernelFactory.h"

#include <gtest/gtest.h>

using namespace prospectra;

namespace {

const Colour kWhite = rgb(255, 255, 255);

struct Expected {
    int x, y;
    Colour colour;
};

// Dereferences each pixel without a null check, so the listed positions must lie inside the
// kernel. EXPECT rather than ASSERT lets one run report every wrong channel with its place.
void expectPixels(const Image &kernel, std::initializer_list<Expected> pixels, const char *what) {
    for (const Expected &e : pixels) {
        const Colour &p = *kernel.pixel(e.x, e.y);
        const std::string where = std::string(what) + " at " + std::to_string(e.x) + "," + std::to_string(e.y);
        EXPECT_FLOAT_EQ(p.blue, e.colour.blue) << where;
        EXPECT_FLOAT_EQ(p.green, e.colour.green) << where;
        EXPECT_FLOAT_EQ(p.red, e.colour.red) << where;
    }
}

Colour grey(float g) { return Colour{g, g, g}; }

TEST(KernelFactory, GaussianBlobLevels) {
    KernelFactory factory;
    const Image *blob = factory.create(2, 1, kWhite, 0);
    ASSERT_EQ(blob->width(), 4);
    ASSERT_EQ(blob->height(), 4);
    EXPECT_FALSE(blob->hasValues());
    // exp(-1) * 255 = 93.8 beside the centre; exp(-8) * 255 = 0.09 in the top-left corner, exp(-2) * 255 =
    // 34.5 in the nearer bottom-right one.
    expectPixels(*blob,
                 {{2, 2, kWhite}, {1, 2, grey(93)}, {3, 2, grey(93)}, {2, 1, grey(93)}, {2, 3, grey(93)},
                  {0, 0, grey(0)}, {3, 3, grey(34)}, {0, 2, grey(4)}},
                 "s=1");

    const Colour red = rgb(255, 0, 0);
    const Image *redBlob = factory.create(2, 2, red, 0);
    ASSERT_EQ(redBlob->width(), 8);
    expectPixels(*redBlob, {{4, 4, red}}, "s=2 centre");
    // The x index runs on past the row's end, so 0 to 63 with y at 0 visits all 64 pixels of the 8
    // by 8 blob.
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(redBlob->pixel(i, 0)->blue, 0.0f);
        EXPECT_EQ(redBlob->pixel(i, 0)->green, 0.0f);
    }
}

// At distance 0 the formula sin(pi r / 2) / (pi r) is 0/0, hence the limit; at distance 2 its sine
// is sin(pi) = 0, which gives level 0.
TEST(KernelFactory, RingsTakeTheLimitAtTheCentre) {
    KernelFactory factory;
    // Centre 1/s = 0.5 is the largest value; at distance 1 sin(pi/2)/pi = 0.318 gives 162; at distance 3
    // -1/(3 pi) gives -54, whose low 8 bits are 202.
    const Image *rings = factory.create(0, 2, kWhite, 0);
    ASSERT_EQ(rings->width(), 20);
    ASSERT_EQ(rings->height(), 20);
    expectPixels(*rings, {{10, 10, kWhite}, {11, 10, grey(162)}, {10, 9, grey(162)}, {13, 10, grey(202)},
                          {12, 10, grey(0)}},
                 "s=2");
    EXPECT_EQ(factory.create(0, 9, kWhite, 0)->width(), 20) << "size does not change the picture";
}

TEST(KernelFactory, OtherKindsAreOnePixel) {
    KernelFactory factory;
    const Colour c = rgb(1.5f, 2, 3);
    const Image *pixel = factory.create(5, 7, c, 0);
    ASSERT_EQ(pixel->size(), 1);
    expectPixels(*pixel, {{0, 0, c}}, "kind 5");
}

TEST(KernelFactory, ReleaseOnlyWhatItHolds) {
    KernelFactory factory;
    const Image *a = factory.create(2, 1, kWhite, 0);
    const Image *b = factory.create(2, 1, kWhite, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(factory.heldKernels(), 2u);
    factory.release(a);
    // From here on the count must stay at 1: a was already given back, foreign lives on the stack,
    // and null names no kernel.
    factory.release(a);
    Image foreign;
    factory.release(&foreign);
    factory.release(nullptr);
    EXPECT_EQ(factory.heldKernels(), 1u);
    // b is never released: the factory destroys it at its end.
}

} // namespace
