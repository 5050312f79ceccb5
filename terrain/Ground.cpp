/*
 * Turns a map's rows of heights and feature numbers into one kind per cell, and sums the result up
 * in a few figures. readGround collects the rows and hands them to makeGround, which does the
 * classifying; groundFacts works from the finished Ground alone. The kinds are settled once, so a
 * change to heights or seaLevel afterwards calls for a new Ground.
 */
#include "terrain/Ground.h"

#include <algorithm>

namespace prospectra {

Ground makeGround(int32_t width, int32_t height, int32_t seaLevel, std::span<const uint8_t> heights,
                  std::span<const uint16_t> features) {
    Ground ground;
    ground.width = std::max(width, 0);
    ground.height = std::max(height, 0);
    ground.seaLevel = seaLevel;
    const size_t cells = size_t(ground.width) * size_t(ground.height);
    // Too few heights are filled up with 0, which is below any sea level from 1 to 255; surplus
    // ones are dropped.
    ground.heights.assign(heights.begin(), heights.begin() + std::min(cells, heights.size()));
    ground.heights.resize(cells, 0);
    ground.kinds.resize(cells, CellKind::Land);
    for (size_t i = 0; i < cells; ++i) {
        if (i < features.size() && features[i] == kVoidFeature)
            ground.kinds[i] = CellKind::Void;
        else if (ground.seaLevelKnown() && ground.heights[i] < seaLevel)
            ground.kinds[i] = CellKind::Water;
        else if (!ground.seaLevelKnown())
            // Without a sea level nothing is known to be walkable: no territory by land is made up.
            ground.kinds[i] = CellKind::Water;
    }
    return ground;
}

Result<Ground> readGround(TNTFile &map) {
    const int32_t width = std::max(map.width(), 0);
    const int32_t height = std::max(map.height(), 0);
    std::vector<uint8_t> heights;
    std::vector<uint16_t> features;
    heights.reserve(size_t(width) * size_t(height));
    features.reserve(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height && width > 0; ++y) {
        const uint16_t *rowFeatures = map.featureRow(y);
        if (!rowFeatures)
            return Error{"TNTFile::heightRow", "Bad stream"};
        // Copied before the next call on the map, so the row pointer need not outlive it.
        features.insert(features.end(), rowFeatures, rowFeatures + width);
        const uint8_t *rowHeights = map.heightRow(y);
        if (!rowHeights)
            return Error{"TNTFile::heightRow", "Bad stream"};
        heights.insert(heights.end(), rowHeights, rowHeights + width);
    }
    return makeGround(width, height, map.header().seaLevel, heights, features);
}

GroundFacts groundFacts(const Ground &ground) {
    GroundFacts facts;
    int64_t water = 0;
    for (size_t i = 0; i < ground.kinds.size(); ++i) {
        if (ground.kinds[i] == CellKind::Void)
            continue;
        const int32_t h = ground.heights[i];
        facts.minHeight = std::min(facts.minHeight.value_or(h), h);
        facts.maxHeight = std::max(facts.maxHeight.value_or(h), h);
        water += ground.kinds[i] == CellKind::Water;
    }
    if (ground.seaLevelKnown()) {
        facts.seaLevel = ground.seaLevel;
        // Void cells count in the divisor though not in the heights: with 1 water and 1 void among
        // 4 cells, the share is 25. An empty ground gets no share, as that would be 0 / 0.
        if (!ground.kinds.empty())
            facts.waterShare = 100.0 * double(water) / double(ground.kinds.size());
    }
    return facts;
}

} // namespace prospectra
