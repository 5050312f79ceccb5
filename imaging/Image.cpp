#include "imaging/Image.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <vector>

#include "base/Lanes.h"
#include "base/LargeBlocks.h"
#include "imaging/Font8x8.h"

namespace prospectra {

namespace {

constexpr Colour kBlack{};
constexpr Colour kWhite = rgb(255.0f, 255.0f, 255.0f);

float clampChannel(float v) { return v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v); }

float blendChannel(float d, float s, float keep, float add) {
    return clampChannel(d * keep / 255.0f + s * add / 255.0f);
}

// Four channel values at once; the lanes do the one-channel code's operations.
static_assert(sizeof(Colour) == 3 * sizeof(float), "pixels are read as runs of channel values");
using prospectra::Floats;
constexpr int64_t kLanes = 4;

Floats clampLanes(Floats v) {
    const Floats zero = prospectra::splat<Floats>(0.0f), top = prospectra::splat<Floats>(255.0f);
    v = v > top ? top : v;
    return v < zero ? zero : v;
}

// blendChannel over a run of channel values whose keep and add are the same for every channel; the source
// values are zeroed behind the reading when the source is a scratch row to be used again.
template <bool clearSource = false> void blendRun(float *d, float *s, int64_t count, float keep, float add) {
    int64_t k = 0;
    const Floats keepLanes = prospectra::splat<Floats>(keep), addLanes = prospectra::splat<Floats>(add);
    const Floats scale = prospectra::splat<Floats>(255.0f);
    for (; k + kLanes <= count; k += kLanes) {
        const Floats v =
            prospectra::load<Floats>(d + k) * keepLanes / scale + prospectra::load<Floats>(s + k) * addLanes / scale;
        prospectra::store(d + k, clampLanes(v));
        if constexpr (clearSource)
            prospectra::store(s + k, Floats{});
    }
    for (; k < count; ++k) {
        d[k] = blendChannel(d[k], s[k], keep, add);
        if constexpr (clearSource)
            s[k] = 0.0f;
    }
}

void blendRun(float *d, const float *s, int64_t count, float keep, float add) {
    blendRun<false>(d, const_cast<float *>(s), count, keep, add);
}

bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

bool uniform(const Colour &c) { return sameBits(c.blue, c.green) && sameBits(c.green, c.red); }

// sameColour(c, black) without its truncations: a channel truncates to 0 exactly when it lies strictly
// between -1 and 1 (NaN does not).
bool isBlack(const Colour &c) { return c.blue == 0.0f && std::fabs(c.red) < 1.0f && std::fabs(c.green) < 1.0f; }

void blendPixel(Colour &d, const Colour &s, const Colour &keep, const Colour &add) {
    d.blue = blendChannel(d.blue, s.blue, keep.blue, add.blue);
    d.green = blendChannel(d.green, s.green, keep.green, add.green);
    d.red = blendChannel(d.red, s.red, keep.red, add.red);
}

// Zeroed memory straight from the allocator: a black picture or an all-zero value plane without a pass
// over it (the system hands out zero pages for large blocks). Colour is an aggregate of floats, so such
// memory holds valid Colours.
template <typename T> T *allocateZeroed(int64_t count) {
    return static_cast<T *>(prospectra::allocateZeroed(size_t(count > 0 ? count : 1) * sizeof(T)));
}

// The low 8 bits of v truncated toward zero. Values no integer can hold (never produced by the pictures'
// own operations) give 0 instead of undefined behaviour.
uint8_t lowByte(float v) {
    if (!(std::fabs(v) < 9.0e18f))
        return 0;
    return static_cast<uint8_t>(static_cast<int64_t>(v) & 0xFF);
}

} // namespace

void Image::Free::operator()(void *p) const { prospectra::releaseZeroed(p); }

struct Image::Placement {
    int64_t x = 0, y = 0;   // destination of the first covered pixel
    int64_t sx = 0, sy = 0; // source pixel that lands there
    int64_t columns = 0, rows = 0;
};

Image::Image(Colour *pixels, int32_t width, int32_t height)
    : m_pixels(pixels), m_width(width), m_height(height) {}

Image::Image(const Image &other) { assign(other); }

Image &Image::assign(const Image &other) {
    if (&other == this)
        return *this;
    resize(other.m_width, other.m_height);
    std::copy_n(other.m_pixels, size(), m_pixels);
    return *this;
}

Image &Image::multiply(const Colour &c) {
    for (int64_t i = 0; i < size(); ++i) {
        Colour &p = m_pixels[i];
        p.blue = (c.blue / 255.0f) * p.blue;
        p.green = (c.green / 255.0f) * p.green;
        p.red = (c.red / 255.0f) * p.red;
    }
    return *this;
}

void Image::resize(int32_t width, int32_t height) {
    if (width < 0 || height < 0)
        throw std::invalid_argument("Image::resize: negative size");
    dropValues();
    m_ownedPixels.reset();
    m_pixels = nullptr;
    m_width = m_height = 0;
    m_ownedPixels.reset(allocateZeroed<Colour>(int64_t(width) * height));
    m_pixels = m_ownedPixels.get();
    m_width = width;
    m_height = height;
}

void Image::fill(const Colour &c) { std::fill_n(m_pixels, size(), c); }

void Image::setValue(int32_t x, int32_t y, float value) {
    if (!m_values)
        m_values.reset(allocateZeroed<float>(size()));
    m_values[index(x, y)] = value;
    if (value > m_largestValue)
        m_largestValue = value;
}

void Image::dropValues() {
    m_values.reset();
    m_largestValue = 0.0f;
}

// The right-hand limit is taken before the left-hand cut is subtracted, so a source hanging over both edges
// covers sx fewer columns than the destination has. Stored pictures depend on this, so it stays.
Image::Placement Image::placement(const Image &source, int32_t x, int32_t y) const {
    Placement p;
    if (y >= m_height || x >= m_width)
        return p;
    p.x = x;
    p.y = y;
    if (p.x < 0) {
        p.sx = -p.x;
        p.x = 0;
    }
    if (p.y < 0) {
        p.sy = -p.y;
        p.y = 0;
    }
    int64_t cw = source.m_width;
    if (p.x + source.m_width > m_width)
        cw = m_width - p.x;
    int64_t ch = source.m_height;
    if (p.y + source.m_height > m_height)
        ch = m_height - p.y;
    if (p.sx >= cw || p.sy >= ch)
        return p;
    p.columns = cw - p.sx;
    p.rows = ch - p.sy;
    return p;
}

template <typename Combine> void Image::place(const Image &source, int32_t x, int32_t y, Combine combine) {
    const Placement p = placement(source, x, y);
    for (int64_t r = 0; r < p.rows; ++r) {
        Colour *d = m_pixels + (p.y + r) * m_width + p.x;
        const Colour *s = source.m_pixels + (p.sy + r) * source.m_width + p.sx;
        for (int64_t c = 0; c < p.columns; ++c)
            combine(d[c], s[c]);
    }
}

void Image::copyKeyed(const Image &source, int32_t x, int32_t y, const Colour &key) {
    place(source, x, y, [&key](Colour &d, const Colour &s) {
        if (!sameColour(s, key))
            d = s;
    });
}

void Image::copy(const Image &source, int32_t x, int32_t y) {
    place(source, x, y, [](Colour &d, const Colour &s) { d = s; });
}

bool Image::sharesPixelsWith(const Image &other) const {
    const Colour *a = m_pixels, *b = other.m_pixels;
    return a && b && a < b + other.size() && b < a + size();
}

// The pictures' blends (markers, kernels, text) use one keep and one add for all three channels; then a
// row of pixels is one run of channel values.
void Image::blend(const Image &source, int32_t x, int32_t y, const Colour &keep, const Colour &add) {
    if (!uniform(keep) || !uniform(add) || sharesPixelsWith(source)) {
        place(source, x, y, [&keep, &add](Colour &d, const Colour &s) { blendPixel(d, s, keep, add); });
        return;
    }
    const Placement p = placement(source, x, y);
    for (int64_t r = 0; r < p.rows; ++r) {
        Colour *d = m_pixels + (p.y + r) * m_width + p.x;
        const Colour *s = source.m_pixels + (p.sy + r) * source.m_width + p.sx;
        blendRun(&d->blue, &s->blue, 3 * p.columns, keep.blue, add.blue);
    }
}

void Image::blendAlpha(const Image &source, int32_t x, int32_t y, float alpha) {
    const float keep = 255.0f * alpha;
    const float add = 255.0f - 255.0f * alpha;
    blend(source, x, y, Colour{keep, keep, keep}, Colour{add, add, add});
}

// Every marked pixel of the picture as it was adds the kernel to the blackened picture. Instead of a
// full copy of the picture, only the rows that a kernel may still reach before they are read are saved:
// with a kernel reaching `below` rows under its centre, rows y .. y + below are kept aside while row y
// is stamped, so the result is the same at a fraction of the memory.
void Image::stamp(const Image &kernel) {
    if (&kernel == this) {
        const Image own(kernel);
        stamp(own);
        return;
    }
    const int32_t hw = kernel.m_width / 2;
    const int32_t hh = kernel.m_height / 2;
    const int64_t below = std::max<int64_t>(0, int64_t(kernel.m_height) - hh - 1);
    const int64_t ringRows = std::min<int64_t>(below + 1, std::max(m_height, 1));
    std::vector<Colour> ring(size_t(ringRows * m_width));
    int64_t saved = 0;
    for (int32_t y = 0; y < m_height; ++y) {
        for (const int64_t need = std::min<int64_t>(m_height, y + below + 1); saved < need; ++saved) {
            Colour *row = m_pixels + saved * m_width;
            std::copy_n(row, m_width, ring.data() + (saved % ringRows) * m_width);
            std::fill_n(row, m_width, kBlack);
        }
        const Colour *original = ring.data() + (y % ringRows) * m_width;
        for (int32_t x = 0; x < m_width; ++x)
            if (!isBlack(original[x]))
                blend(kernel, x - hw, y - hh, kWhite, original[x]);
    }
}

void Image::blendStampedValues(const Image &markers, const Image &kernel, int32_t level, const Colour &keep,
                               const Colour &add) {
    if (&markers == this)
        throw std::invalid_argument("Image::blendStampedValues: the markers are this picture");
    // Without values valuesToGrey does nothing: the markers' own pixels are stamped.
    if (!markers.m_values || markers.m_largestValue == 0.0f || !uniform(keep) || !uniform(add) ||
        sharesPixelsWith(kernel) || markers.sharesPixelsWith(kernel)) {
        Image stamped(markers);
        if (markers.m_values && markers.m_largestValue != 0.0f) {
            stamped.m_values.reset(allocateZeroed<float>(markers.size()));
            std::copy_n(markers.m_values.get(), markers.size(), stamped.m_values.get());
            stamped.m_largestValue = markers.m_largestValue;
            stamped.valuesToGrey(level);
        }
        stamped.stamp(kernel);
        blend(stamped, 0, 0, keep, add);
        return;
    }
    const float scale = float(level & 0xFF) / markers.m_largestValue;
    const int32_t hw = kernel.m_width / 2;
    const int32_t hh = kernel.m_height / 2;
    // The kernels are cut at the markers' own edges; of the stamped markers only the part that overlaps
    // this picture from (0, 0) is blended, as blend at (0, 0) would do. A continued picture need not have
    // the map's size.
    const int64_t width = markers.m_width, height = markers.m_height;
    const int64_t columns = std::min<int64_t>(width, m_width), rows = std::min<int64_t>(height, m_height);
    // A kernel placed for row y covers rows y - hh to y - hh + kernel height - 1 at most; row r of the
    // markers lives in band row r mod bandRows.
    const int64_t bandRows = std::max(kernel.m_height, 1);
    std::vector<float> band(size_t(bandRows) * 3 * size_t(width), 0.0f);
    const auto bandRow = [&](int64_t row) { return band.data() + (row % bandRows) * 3 * width; };
    int64_t blended = 0;
    const auto blendRowsBelow = [&](int64_t end) {
        for (; blended < std::min(end, height); ++blended) {
            float *row = bandRow(blended);
            const int64_t used = blended < rows ? 3 * columns : 0;
            if (used > 0)
                blendRun<true>(&m_pixels[blended * m_width].blue, row, used, keep.blue, add.blue);
            std::fill(row + used, row + 3 * width, 0.0f);
        }
    };
    for (int32_t y = 0; y < height; ++y) {
        blendRowsBelow(int64_t(y) - hh);
        const float *values = markers.m_values.get() + markers.index(0, y);
        for (int32_t x = 0; x < width; ++x) {
            if (values[x] == 0.0f) // grey 0 always: scale x 0 is 0, or NaN when the scale overflows
                continue;
            const float g = lowByte(scale * values[x]);
            if (g == 0.0f)
                continue;
            const Placement p = markers.placement(kernel, x - hw, y - hh);
            for (int64_t r = 0; r < p.rows; ++r) {
                const Colour *k = kernel.m_pixels + (p.sy + r) * kernel.m_width + p.sx;
                blendRun(bandRow(p.y + r) + 3 * p.x, &k->blue, 3 * p.columns, 255.0f, g);
            }
        }
    }
    blendRowsBelow(height);
}

// The largest channel, as the per-pixel std::max over (m, blue, green, red) finds it: NaN is never taken,
// and the lanes' maxima, all started from 0, meet in the same value.
void Image::scaleBrightness(float level) {
    if (size() == 0)
        return;
    const float *channels = &m_pixels->blue;
    const int64_t count = 3 * size();
    Floats largest{};
    int64_t k = 0;
    for (; k + kLanes <= count; k += kLanes) {
        const Floats v = prospectra::load<Floats>(channels + k);
        largest = largest < v ? v : largest;
    }
    float m = 0.0f;
    for (int lane = 0; lane < kLanes; ++lane)
        m = std::max(m, largest[lane]);
    for (; k < count; ++k)
        m = std::max(m, channels[k]);
    if (m == 0.0f)
        return;
    const float f = level * 255.0f / m;
    const float factor = f / 255.0f;
    float *out = &m_pixels->blue;
    k = 0;
    for (; k + kLanes <= count; k += kLanes)
        prospectra::store(out + k, prospectra::splat<Floats>(factor) * prospectra::load<Floats>(out + k));
    for (; k < count; ++k)
        out[k] = factor * out[k];
}

void Image::setScaledLevels(const uint8_t *levels, Levels kind, float level) {
    const int64_t count = kind == Levels::rgb ? 3 * size() : size();
    uint8_t largest = 0;
    for (int64_t i = 0; i < count; ++i)
        largest = std::max(largest, levels[i]);
    float scaled[256];
    for (int t = 0; t < 256; ++t)
        scaled[t] = float(t);
    if (largest != 0) {
        const float m = float(largest);
        const float f = level * 255.0f / m;
        const float factor = f / 255.0f;
        for (int t = 0; t < 256; ++t)
            scaled[t] = factor * float(t);
    }
    if (kind == Levels::rgb) {
        for (int64_t i = 0; i < size(); ++i)
            m_pixels[i] = rgb(scaled[levels[3 * i]], scaled[levels[3 * i + 1]], scaled[levels[3 * i + 2]]);
        return;
    }
    for (int64_t i = 0; i < size(); ++i) {
        const float g = scaled[levels[i]];
        m_pixels[i] = Colour{g, g, g};
    }
}

void Image::stretch(float low, float high) {
    if (low == high)
        return;
    float max = 0.0f;
    float min = 255.0f;
    for (int64_t i = 0; i < size(); ++i) {
        const Colour &p = m_pixels[i];
        max = std::max({max, p.blue, p.green, p.red});
        min = std::min({min, p.blue, p.green, p.red});
    }
    if (max == min)
        return;
    const float scale = (high - low) / (max - min);
    const float offset = high - scale * max;
    for (int64_t i = 0; i < size(); ++i) {
        Colour &p = m_pixels[i];
        p.blue = clampChannel(offset + scale * p.blue);
        p.green = clampChannel(offset + scale * p.green);
        p.red = clampChannel(offset + scale * p.red);
    }
}

void Image::valuesToGrey(int32_t level) {
    if (!m_values || m_largestValue == 0.0f)
        return;
    const float scale = float(level & 0xFF) / m_largestValue;
    for (int64_t i = 0; i < size(); ++i) {
        const float g = lowByte(scale * m_values[i]);
        m_pixels[i] = Colour{g, g, g};
    }
    dropValues();
}

void Image::drawText(const char *text, int32_t x, int32_t y, const Colour &c) {
    for (int32_t i = 0; text[i] != '\0'; ++i)
        drawChar(static_cast<int8_t>(text[i]), x + 8 * i, y, c);
}

// Each lit cell is blended in at one half, and casts a half-black shadow one pixel down and right unless
// the cell there is lit too (cells past 54 always cast it: their neighbour lies outside the glyph).
void Image::drawChar(int32_t ch, int32_t x, int32_t y, const Colour &c) {
    if (x > m_width || y > m_height || x < -8 || y < -8)
        return;
    const uint8_t *glyph = fontGlyph(ch);
    if (!glyph)
        return;
    const auto lit = [glyph](int j) { return (glyph[j / 8] & (0x80 >> (j % 8))) != 0; };
    const auto inside = [this](int64_t px, int64_t py) {
        return px >= 0 && px < m_width && py >= 0 && py < m_height;
    };
    const Colour half{127.5f, 127.5f, 127.5f};
    for (int j = 0; j < 64; ++j) {
        if (!lit(j))
            continue;
        const int64_t px = int64_t(x) + j % 8;
        const int64_t py = int64_t(y) + j / 8;
        if (inside(px, py))
            blendPixel(m_pixels[py * m_width + px], c, half, half);
        if ((j > 54 || !lit(j + 9)) && inside(px + 1, py + 1))
            blendPixel(m_pixels[(py + 1) * m_width + px + 1], kBlack, half, half);
    }
}

float &Image::channelAt(int64_t channel) {
    Colour &p = m_pixels[channel / 3];
    switch (channel % 3) {
    case 0: return p.blue;
    case 1: return p.green;
    default: return p.red;
    }
}

float Image::channelAt(int64_t channel) const { return const_cast<Image *>(this)->channelAt(channel); }

bool Image::holdsBytes(int32_t count) const { return count >= 0 && 3 * size() >= 8 * int64_t(count); }

bool Image::embedData(const uint8_t *bytes, int32_t count) {
    if (!holdsBytes(count))
        return false;
    int64_t channel = 3 * size() - 1;
    for (int32_t k = 0; k < count; ++k) {
        for (int b = 0; b < 8; ++b, --channel) {
            float &v = channelAt(channel);
            const uint8_t t = lowByte(v + 0.5f);
            v = float((t & 0xFE) | ((bytes[k] >> b) & 1));
        }
    }
    return true;
}

bool Image::extractData(uint8_t *buffer, int32_t count) const {
    if (!holdsBytes(count))
        return false;
    int64_t channel = 3 * size() - 1;
    for (int32_t k = 0; k < count; ++k) {
        buffer[k] = 0;
        for (int b = 0; b < 8; ++b, --channel)
            buffer[k] |= uint8_t((lowByte(channelAt(channel) + 0.5f) & 1) << b);
    }
    return true;
}

} // namespace prospectra
