#pragma once
// The run settings: what the command line asks of one run, beside the feature filter it also fills.
#include <cstdint>
#include <optional>
#include <string>

#include "imaging/Colour.h"
#include "surveycore/Survey.h"
#include "tdf/FeatureFilter.h"

namespace prospectra {

struct RunSettings {
    std::string mapName;
    std::string outputName;
    Colour markerColour = rgb(255, 255, 255);
    float alpha = 100.0f;
    float beta = 200.0f;
    int32_t markerSize = 2;
    bool showText = true;
    bool debug = false;
    bool yes = false;
    std::optional<std::string> totalsFile; // --totals: where the run's totals line is appended
    std::optional<std::string> gameDirectory; // --game: instead of the one the archive library finds
    bool colourTerrain = false; // --terrain colour: a fresh picture's terrain in the game's palette
    std::optional<std::string> moveClass; // --move-class: the reach by land of the totals follows this class

    // Without the palette, which the pass loads only for a fresh picture.
    SurveyStyle style() const { return {markerColour, alpha, beta, markerSize, showText, std::nullopt}; }
};

} // namespace prospectra
