#pragma once
// Grounds drawn as text, one string per row: '.' land, '~' water, '#' void, and a digit 1-9 or '0' (for 10)
// a start position on land, '*' a start on water that takes the number after the starts drawn before it.
// Land stands at height 100, water at 10, sea level 50.
#include <algorithm>
#include <string>
#include <vector>

#include "terrain/Ground.h"
#include "maps/OtaFile.h"

namespace testing_support {

struct DrawnGround {
    prospectra::Ground ground;
    std::vector<prospectra::MapStart> starts; // in number order
};

inline DrawnGround drawGround(const std::vector<std::string> &rows) {
    const int32_t width = rows.empty() ? 0 : int32_t(rows[0].size());
    const int32_t height = int32_t(rows.size());
    std::vector<uint8_t> heights;
    std::vector<uint16_t> features;
    std::vector<prospectra::MapStart> starts;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            heights.push_back(c == '~' || c == '*' ? 10 : 100);
            features.push_back(c == '#' ? prospectra::kVoidFeature : 0xFFFF);
            if (c >= '0' && c <= '9')
                starts.push_back({c == '0' ? 10 : c - '0', x, y});
            if (c == '*')
                starts.push_back({int(starts.size()) + 1, x, y});
        }
    std::sort(starts.begin(), starts.end(), [](auto &a, auto &b) { return a.number < b.number; });
    return {prospectra::makeGround(width, height, 50, heights, features), starts};
}

// The owners as text: the start's number (0 for 10), '-' for nobody.
inline std::vector<std::string> ownersOf(const std::vector<uint8_t> &owner, int32_t width,
                                         const std::vector<prospectra::MapStart> &starts) {
    std::vector<std::string> rows;
    for (size_t at = 0; at < owner.size(); at += size_t(width)) {
        std::string row;
        for (size_t x = 0; x < size_t(width); ++x) {
            const uint8_t o = owner[at + x];
            row += o < starts.size() ? char('0' + starts[o].number % 10) : '-';
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace testing_support
