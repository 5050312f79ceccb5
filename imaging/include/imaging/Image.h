#pragma once
// A picture in memory: width x height colour pixels in row-major order (row 0 at the top), and an optional
// value plane of one float per pixel that collects numbers before they are turned into grey levels.
#include <cstdint>
#include <memory>

#include "imaging/Colour.h"

namespace prospectra {

class Image {
public:
    Image() = default;
    // Wraps the caller's array without copying or owning it (a single Colour becomes a 1 x 1 image).
    Image(Colour *pixels, int32_t width, int32_t height);
    // Copies size and pixels; the value plane is not copied.
    Image(const Image &other);
    Image &operator=(const Image &other) { return assign(other); }
    virtual ~Image() = default;

    Image &assign(const Image &other);
    Image &multiply(const Colour &c);
    // Black picture of the new size, no value plane; former contents are never kept.
    void resize(int32_t width, int32_t height);
    void fill(const Colour &c);
    // Addressing does no bounds test: callers keep 0 <= x + y * width < size(), and address the i-th pixel
    // of the row-major order as (i, 0).
    const Colour *pixel(int32_t x, int32_t y) const { return &m_pixels[index(x, y)]; }
    Colour *pixel(int32_t x, int32_t y) { return &m_pixels[index(x, y)]; }
    void setPixel(int32_t x, int32_t y, const Colour &c) { m_pixels[index(x, y)] = c; }
    void setValue(int32_t x, int32_t y, float value);

    // Placed with the top-left corner of the source at (x, y); see placement() for the cut.
    void copyKeyed(const Image &source, int32_t x, int32_t y, const Colour &key);
    void copy(const Image &source, int32_t x, int32_t y);
    // Each channel becomes d * keep / 255 + s * add / 255, clamped to 0..255.
    void blend(const Image &source, int32_t x, int32_t y, const Colour &keep, const Colour &add);
    // alpha is the share of the existing picture: 1 keeps it, 0 replaces it by the source.
    void blendAlpha(const Image &source, int32_t x, int32_t y, float alpha);

    // Adds the kernel, centred, scaled by each marked (non-black) pixel's colour / 255.
    void stamp(const Image &kernel);
    // This picture blended at (0, 0) with keep and add by a copy of markers on which valuesToGrey(level) and
    // stamp(kernel) ran; markers itself is left as it is. The same result without that copy: the marked
    // rows are stamped into a band of kernel height, and each row is blended as soon as no kernel can
    // reach it any more. Markers of another size are stamped at their own size and blended where they
    // overlap this picture. Markers must be another image than this one (std::invalid_argument).
    void blendStampedValues(const Image &markers, const Image &kernel, int32_t level, const Colour &keep,
                            const Colour &add);
    void scaleBrightness(float level);
    // Every pixel i becomes the grey level levels[i] (size() of them), or with rgb levels[3i], levels[3i+1]
    // and levels[3i+2] as red, green and blue (3 * size() of them), then scaleBrightness(level); the same
    // result in one pass, as channels that were bytes take 256 values only.
    enum class Levels { grey, rgb };
    void setScaledLevels(const uint8_t *levels, Levels kind, float level);
    void stretch(float low, float high);
    // Turns the value plane into grey levels, the largest value becoming level's low 8 bits; drops the plane.
    void valuesToGrey(int32_t level);

    void drawText(const char *text, int32_t x, int32_t y, const Colour &c);
    void drawChar(int32_t ch, int32_t x, int32_t y, const Colour &c);

    // Hides count bytes in bit 0 of the last 8 * count channel values, walking backwards from the last red.
    bool embedData(const uint8_t *bytes, int32_t count);
    bool extractData(uint8_t *buffer, int32_t count) const;

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    int64_t size() const { return int64_t(m_width) * m_height; }
    bool hasValues() const { return m_values != nullptr; }
    float largestValue() const { return m_largestValue; }

private:
    struct Placement;
    int64_t index(int32_t x, int32_t y) const { return int64_t(x) + int64_t(y) * m_width; }
    Placement placement(const Image &source, int32_t x, int32_t y) const;
    template <typename Combine> void place(const Image &source, int32_t x, int32_t y, Combine combine);
    bool sharesPixelsWith(const Image &other) const;
    void dropValues();
    float &channelAt(int64_t channel);
    float channelAt(int64_t channel) const;
    bool holdsBytes(int32_t count) const;

    struct Free {
        void operator()(void *p) const;
    };
    Colour *m_pixels = nullptr;
    std::unique_ptr<Colour[], Free> m_ownedPixels;
    std::unique_ptr<float[], Free> m_values;
    float m_largestValue = 0.0f;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

} // namespace prospectra
