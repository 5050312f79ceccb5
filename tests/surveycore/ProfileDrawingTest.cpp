// The drawing steps of the survey pass held against a plain account of them, pixel by pixel and channel
// by channel in the order the picture arithmetic prescribes: thousands of small random runs (odd and even
// map sizes, every marker size and colour, alpha and beta from tiny to infinite, fresh and continued
// pictures, continued pictures larger and smaller than their map, labels on every line from 0 to 255,
// weights of every sign), compared bit for bit, errors included.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "surveycore/Survey.h"
#include "tests/common/Must.h"
#include "imaging/Font8x8.h"
#include "imaging/KernelFactory.h"
#include "imaging/ProfileId.h"
#include "imaging/TGAFile.h"
#include "tests/common/MapBuilder.h"

using namespace prospectra;

namespace {

// ---- The plain account -------------------------------------------------------------------------------

struct Plane {
    int32_t width = 0, height = 0;
    std::vector<float> channels; // blue, green, red per pixel, row by row
    float &at(int32_t x, int32_t y, int c) { return channels[(size_t(y) * width + x) * 3 + c]; }
};

float clampChannel(float v) { return v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v); }

uint8_t lowByte(float v) {
    if (!(std::fabs(v) < 9.0e18f))
        return 0;
    return uint8_t(int64_t(v) & 0xFF);
}

uint8_t storedByte(float v) {
    const float t = v + 0.5f;
    if (!(t > -9.0e18f && t < 9.0e18f))
        return 0;
    return uint8_t(int64_t(t) & 0xFF);
}

// Source (w x h) blended into the destination at (x, y): the placement's steps as written, the right-hand
// limit taken before the left-hand cut.
void blendInto(Plane &d, const Plane &s, int32_t x, int32_t y, const float keep[3], const float add[3]) {
    if (y >= d.height || x >= d.width)
        return;
    int64_t sx = 0, sy = 0, px = x, py = y;
    if (px < 0) { sx = -px; px = 0; }
    if (py < 0) { sy = -py; py = 0; }
    int64_t cw = s.width, ch = s.height;
    if (px + s.width > d.width) cw = d.width - px;
    if (py + s.height > d.height) ch = d.height - py;
    if (sx >= cw || sy >= ch)
        return;
    for (int64_t r = 0; r < ch - sy; ++r)
        for (int64_t c = 0; c < cw - sx; ++c)
            for (int k = 0; k < 3; ++k) {
                float &dv = d.at(int32_t(px + c), int32_t(py + r), k);
                const float sv = const_cast<Plane &>(s).at(int32_t(sx + c), int32_t(sy + r), k);
                dv = clampChannel(dv * keep[k] / 255.0f + sv * add[k] / 255.0f);
            }
}

// A label's characters, 8 pixels apart: each lit cell of a glyph blended in at one half, with a half-black
// shadow one pixel down and right unless the cell there is lit too (the last row and column always cast it).
void drawTextInto(Plane &p, const std::string &text, int32_t x, int32_t y, const Colour &colour) {
    const float half[3] = {127.5f, 127.5f, 127.5f};
    const float tint[3] = {colour.blue, colour.green, colour.red}, black[3] = {0, 0, 0};
    const auto inside = [&](int64_t px, int64_t py) { return px >= 0 && px < p.width && py >= 0 && py < p.height; };
    const auto blendHalf = [&](int64_t px, int64_t py, const float *s) {
        for (int k = 0; k < 3; ++k) {
            float &d = p.at(int32_t(px), int32_t(py), k);
            d = clampChannel(d * half[k] / 255.0f + s[k] * half[k] / 255.0f);
        }
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const int64_t cx = int64_t(x) + 8 * int64_t(i);
        const int ch = int8_t(text[i]);
        if (cx > p.width || y > p.height || cx < -8 || y < -8 || ch < 32 || ch > 126)
            continue;
        const uint8_t *glyph = fontGlyph(ch);
        const auto lit = [&](int j) { return j < 64 && ((glyph[j / 8] >> (7 - j % 8)) & 1) != 0; };
        for (int j = 0; j < 64; ++j) {
            if (!lit(j))
                continue;
            const int64_t px = cx + j % 8, py = int64_t(y) + j / 8;
            if (inside(px, py))
                blendHalf(px, py, tint);
            if ((j > 54 || !lit(j + 9)) && inside(px + 1, py + 1))
                blendHalf(px + 1, py + 1, black);
        }
    }
}

// The 12 bytes hidden in bit 0 of the last 96 channel values, walking backwards from the last one.
void embedInto(Plane &p, const uint8_t bytes[12]) {
    if (p.channels.size() < 96)
        return;
    size_t channel = p.channels.size() - 1;
    for (int k = 0; k < 12; ++k)
        for (int b = 0; b < 8; ++b, --channel) {
            const uint8_t t = lowByte(p.channels[channel] + 0.5f);
            p.channels[channel] = float((t & 0xFE) | ((bytes[k] >> b) & 1));
        }
}

// The Gaussian marker of size s in a colour: values, greys by the largest value, tinted pixel by pixel.
Plane markerKernel(int32_t s, const Colour &colour) {
    const int32_t side = 4 * s;
    std::vector<float> values(size_t(side) * side);
    float largest = 0.0f;
    for (int32_t x = 0; x < side; ++x)
        for (int32_t y = 0; y < side; ++y) {
            const double dx = x - side * 0.5, dy = y - side * 0.5;
            const float v = float(std::exp(-(dx * dx + dy * dy) / (double(s) * s)));
            values[size_t(y) * side + x] = v;
            if (v > largest)
                largest = v;
        }
    Plane kernel{side, side, std::vector<float>(size_t(side) * side * 3)};
    const float scale = 255.0f / largest;
    const float tint[3] = {colour.blue, colour.green, colour.red};
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const float g = lowByte(scale * values[size_t(y) * side + x]);
            if (g != 0.0f)
                for (int k = 0; k < 3; ++k)
                    kernel.at(x, y, k) = clampChannel(0.0f * 255.0f / 255.0f + tint[k] * g / 255.0f);
        }
    return kernel;
}

struct SurveyCase {
    int32_t width = 0, height = 0;
    std::vector<uint16_t> tileNumbers;   // (width / 2) x (height / 2)
    std::vector<uint8_t> tileAverages;   // one per tile graphic
    std::vector<std::string> names;      // the map's name table
    std::vector<uint16_t> cellFeatures;  // one per cell
    std::vector<std::pair<std::string, int32_t>> matching; // the database
    bool fresh = true;
    int32_t pictureWidth = 0, pictureHeight = 0; // a continued picture's own size
    std::vector<uint8_t> startBytes; // a continued picture's channels as read from its file
    uint8_t lineCount = 0;           // a continued picture's; a fresh one starts at 0
    bool showText = true;
    std::string mapName, filterLabel;
    float alpha = 100, beta = 200;
    int32_t markerSize = 2;
    Colour colour;
};

// The map file's bytes as the map reader would see them at a byte position: the terrain of a cell beyond
// the tile map reads whatever follows it.
struct Expected {
    std::optional<std::string> error;
    Plane picture;
    uint8_t lineCount = 0;
};

Expected account(const SurveyCase &run, const std::string &mapBytes) {
    Expected out;
    const int32_t w = run.width, h = run.height;
    Plane &p = out.picture;
    const int32_t pw = run.fresh ? w : run.pictureWidth, ph = run.fresh ? h : run.pictureHeight;
    p = Plane{pw, ph, std::vector<float>(size_t(pw) * ph * 3)};
    const auto field32 = [&](size_t at) {
        uint32_t v = 0;
        for (int k = 3; k >= 0; --k) v = (v << 8) | uint8_t(mapBytes[at + k]);
        return int64_t(v);
    };
    const int64_t tileMap = field32(12), attributes = field32(16);
    std::vector<float> values(size_t(w) * h, 0.0f);
    bool anyValue = false;
    float largest = 0.0f;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int64_t i = int64_t(y) * w + x;
            if (run.fresh) {
                const int64_t at = tileMap + 2 * (int64_t(w / 2) * (y >> 1) + (x >> 1));
                if (at + 2 > int64_t(mapBytes.size())) {
                    out.error = "TNTFile::getTerrainAt: Bad stream";
                    return out;
                }
                const uint16_t n = uint16_t(uint8_t(mapBytes[at]) | (uint8_t(mapBytes[at + 1]) << 8));
                if (n >= run.tileAverages.size()) {
                    out.error = "TNTFile::getTerrainAt: Index out of bounds";
                    return out;
                }
                for (int k = 0; k < 3; ++k) p.at(x, y, k) = float(run.tileAverages[n]);
            }
            const uint16_t f = uint16_t(uint8_t(mapBytes[attributes + 4 * i + 1]) |
                                        (uint8_t(mapBytes[attributes + 4 * i + 2]) << 8));
            if (f >= run.names.size() || run.names[f].empty())
                continue;
            for (const auto &[name, weight] : run.matching)
                if (name == run.names[f]) {
                    values[size_t(i)] = float(weight);
                    anyValue = true;
                    if (float(weight) > largest) largest = float(weight);
                }
        }
    if (run.fresh) {
        float m = 0.0f;
        for (float v : p.channels) m = std::max(m, v);
        if (m != 0.0f) {
            const float f = run.alpha * 255.0f / m;
            for (float &v : p.channels) v = (f / 255.0f) * v;
        }
    } else {
        for (size_t k = 0; k < p.channels.size(); ++k) p.channels[k] = float(run.startBytes[k]);
    }
    // Line n at y = 8 n, n read as a signed byte: lines 128 to 255 lie above the picture.
    uint8_t line = run.fresh ? 0 : run.lineCount;
    const auto label = [&](const std::string &text, const Colour &colour) {
        drawTextInto(p, text, 0, 8 * int32_t(int8_t(line)), colour);
        ++line;
    };
    if (run.fresh && run.showText)
        label(run.mapName, rgb(255, 255, 255));
    // Markers: the grey of each value, then the kernel added on every non-black grey, row by row.
    Plane markers{w, h, std::vector<float>(size_t(w) * h * 3)};
    if (anyValue && largest != 0.0f) {
        const Plane kernel = markerKernel(run.markerSize, run.colour);
        const float scale = 255.0f / largest;
        const float white[3] = {255, 255, 255};
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const float g = lowByte(scale * values[size_t(y) * w + x]);
                const float add[3] = {g, g, g};
                if (g != 0.0f)
                    blendInto(markers, kernel, x - kernel.width / 2, y - kernel.height / 2, white, add);
            }
    }
    const float white[3] = {255, 255, 255}, beta[3] = {run.beta, run.beta, run.beta};
    blendInto(p, markers, 0, 0, white, beta);
    if (run.showText)
        label(run.filterLabel, run.colour);
    uint8_t id[12] = {0x34, 0x12, line};
    for (size_t k = 0; k < 9 && k < run.mapName.size() && run.mapName[k] != '\0'; ++k)
        id[3 + k] = uint8_t(run.mapName[k]);
    embedInto(p, id);
    out.lineCount = line;
    return out;
}

// ---- Random runs -------------------------------------------------------------------------------------

SurveyCase randomRun(std::mt19937 &random) {
    const auto pick = [&](int lo, int hi) { return int(random() % uint32_t(hi - lo + 1)) + lo; };
    SurveyCase run;
    // Mostly even sizes; odd ones (whose last column or row reads past its tile row) and empty ones now and then.
    const auto side = [&] { return pick(1, 5) == 1 ? pick(0, 5) : 2 * pick(1, 20); };
    run.width = side();
    run.height = side();
    const int tiles = pick(1, 6);
    for (int t = 0; t < tiles; ++t)
        run.tileAverages.push_back(uint8_t(pick(0, 255)));
    // Now and then a tile number past the tiles, which stops a fresh run.
    const bool badTiles = pick(1, 12) == 1;
    for (int32_t k = 0; k < (run.width / 2) * (run.height / 2); ++k)
        run.tileNumbers.push_back(uint16_t(pick(0, tiles - (badTiles ? 0 : 1))));
    const int names = pick(0, 6);
    for (int k = 0; k < names; ++k)
        run.names.push_back(pick(1, 6) == 1 ? std::string() : "Feature" + std::to_string(pick(0, 9)));
    for (int k = 0; k < 10; ++k)
        if (pick(0, 1))
            run.matching.emplace_back("Feature" + std::to_string(k), pick(1, 5) == 1 ? pick(-300, 0) : pick(1, 3000));
    const int density = pick(0, 100);
    for (int64_t i = 0; i < int64_t(run.width) * run.height; ++i)
        run.cellFeatures.push_back(pick(1, 100) <= density ? uint16_t(pick(0, names + 1)) : uint16_t(65535));
    run.fresh = pick(0, 2) != 0;
    // A continued picture has the map's size, or is smaller or larger than it in each direction.
    const auto pictureSide = [&](int32_t side) {
        switch (pick(0, 3)) {
        case 0: return side;
        case 1: return pick(0, side);
        case 2: return side + pick(1, 9);
        default: return pick(1, 44);
        }
    };
    run.pictureWidth = pictureSide(run.width);
    run.pictureHeight = pictureSide(run.height);
    const int lineCounts[] = {0, 1, 2, 3, 126, 127, 128, 129, 254, 255};
    run.lineCount = uint8_t(pick(0, 2) ? lineCounts[pick(0, 9)] : pick(0, 255));
    // Now and then a narrow picture tall enough for the lines just above and below 127.
    if ((run.lineCount == 126 || run.lineCount == 127) && pick(0, 1)) {
        run.pictureWidth = pick(1, 24);
        run.pictureHeight = 8 * run.lineCount + pick(-9, 10);
    }
    for (int64_t k = 0; k < 3 * int64_t(run.pictureWidth) * run.pictureHeight; ++k)
        run.startBytes.push_back(uint8_t(pick(0, 255)));
    run.showText = pick(1, 5) != 1;
    // Names with the glyphs that reach the top and bottom rows ($, Q), bytes the font refuses, up to 14 bytes.
    const char letters[] = "Lake Twin$QqgXY09#\x80\xff";
    for (int k = pick(1, 14); k > 0; --k)
        run.mapName.push_back(letters[pick(0, int(sizeof letters) - 2)]);
    const char *labels[] = {"metal: reclaimable=1", "category=steamvents", "energy: reclaimable=1", "Q$=q"};
    run.filterLabel = labels[pick(0, 3)];
    const float levels[] = {0.001f, 0.5f, 1, 7.3f, 100, 200, 255, 256, 1000, 20000, 1e30f, INFINITY};
    run.alpha = pick(0, 1) ? levels[pick(0, 11)] : float(pick(1, 100000)) / 100.0f;
    run.beta = pick(0, 1) ? levels[pick(0, 11)] : float(pick(1, 100000)) / 100.0f;
    run.markerSize = pick(1, 19);
    const Colour colours[] = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(255, 255, 0),
                              rgb(0, 255, 255), rgb(255, 0, 255), rgb(255, 255, 255)};
    run.colour = colours[pick(0, 6)];
    return run;
}

std::string mapFile(const SurveyCase &run) {
    TNTContents plan;
    plan.width = run.width;
    plan.height = run.height;
    plan.featureNames = run.names;
    for (const uint8_t average : run.tileAverages)
        plan.tileGraphics.push_back(uniformTile(average));
    plan.tileMap = run.tileNumbers;
    plan.cellFeatures = run.cellFeatures;
    return testing_support::buildMap(plan);
}

std::string describe(const SurveyCase &run) {
    std::ostringstream s;
    s << run.width << " x " << run.height;
    if (run.fresh)
        s << " fresh";
    else
        s << " continued on a " << run.pictureWidth << " x " << run.pictureHeight << " picture at line "
          << int(run.lineCount);
    s << (run.showText ? ", labels" : ", no labels") << ", alpha " << run.alpha
      << ", beta " << run.beta << ", marker size " << run.markerSize << ", " << run.names.size() << " names";
    return s.str();
}

} // namespace

TEST(SurveyDrawing, RandomRunsMatchThePlainAccountBitForBit) {
    std::mt19937 random(20240611);
    int compared = 0, errors = 0;
    const std::string pictureFile = testing::TempDir() + "profile-drawing.tga";
    for (int n = 0; n < 3000; ++n) {
        const SurveyCase run = randomRun(random);
        const std::string bytes = mapFile(run);
        const Expected expected = account(run, bytes);

        std::istringstream stream(bytes);
        TNTFile map;
        must(map.setStream(stream));
        FeatureDatabase database;
        for (const auto &[name, weight] : run.matching)
            database.insert(name) = FeatureRecord{name, weight};
        Image picture, markers;
        ProfileId id;
        if (run.fresh) {
            picture.resize(run.width, run.height);
            must(map.readTileAverages());
        } else {
            picture.resize(run.pictureWidth, run.pictureHeight);
            id.setLineCount(run.lineCount);
            for (int64_t i = 0; i < picture.size(); ++i)
                picture.setPixel(int32_t(i), 0, Colour{float(run.startBytes[3 * i]), float(run.startBytes[3 * i + 1]),
                                                       float(run.startBytes[3 * i + 2])});
        }
        markers.resize(run.width, run.height);
        std::optional<std::string> error;
        try {
            must(surveyCells(map, database, picture, markers, run.fresh, run.alpha));
            id.setMapName(run.mapName);
            KernelFactory kernels;
            const PictureLabels labels{run.showText, run.mapName, run.filterLabel, run.colour};
            finishPicture(picture, markers, *kernels.create(2, run.markerSize, run.colour, 0), labels, run.beta,
                          run.fresh, id);
        } catch (const Failed &e) {
            error = e.what();
        }
        ASSERT_EQ(error, expected.error) << "run " << n << ": " << describe(run);
        if (error) {
            ++errors;
            continue;
        }
        ASSERT_EQ(picture.width(), expected.picture.width) << "run " << n << ": " << describe(run);
        ASSERT_EQ(picture.height(), expected.picture.height) << "run " << n << ": " << describe(run);
        ASSERT_EQ(id.lineCount(), expected.lineCount) << "run " << n << ": " << describe(run);
        for (int64_t i = 0; i < picture.size(); ++i) {
            const Colour &c = *picture.pixel(int32_t(i), 0);
            const float actual[3] = {c.blue, c.green, c.red};
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(std::bit_cast<uint32_t>(actual[k]), std::bit_cast<uint32_t>(expected.picture.channels[3 * i + k]))
                    << "run " << n << " (" << describe(run) << "), pixel " << i << ", channel " << k << ": "
                    << actual[k] << " instead of " << expected.picture.channels[3 * i + k];
        }
        // And as the picture file stores them, rows from the bottom.
        TGAFile file;
        file.overwriteAll = true;
        file.resize(picture.width(), picture.height());
        file.copy(picture, 0, 0);
        must(file.write(pictureFile));
        std::ifstream in(pictureFile, std::ios::binary);
        const std::string stored((std::istreambuf_iterator<char>(in)), {});
        ASSERT_EQ(stored.size(), TGAFile::kHeaderSize + expected.picture.channels.size());
        const int32_t width = picture.width(), height = picture.height();
        for (int32_t y = 0; y < height; ++y)
            for (int32_t k = 0; k < 3 * width; ++k) {
                const size_t at = TGAFile::kHeaderSize + (size_t(height - 1 - y) * width * 3) + size_t(k);
                const float v = expected.picture.channels[size_t(y) * width * 3 + size_t(k)];
                ASSERT_EQ(uint8_t(stored[at]), storedByte(v)) << "run " << n << ", value " << v;
            }
        ++compared;
    }
    // The random runs reach both outcomes in numbers.
    EXPECT_GT(compared, 2000);
    EXPECT_GT(errors, 100);
}
