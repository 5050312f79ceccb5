#pragma once
// One survey of a map drawn into a profile picture: the console program's pass, with every object it
// uses passed in, so that one process can draw several surveys of a map in a row, or several maps at once
// (each with objects of its own).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "base/Result.h"
#include "gamefiles/GameFiles.h"
#include "imaging/Colour.h"
#include "imaging/Image.h"
#include "imaging/KernelFactory.h"
#include "imaging/ProfileId.h"
#include "imaging/TGAFile.h"
#include "maps/Palette.h"
#include "maps/TNTFile.h"
#include "tdf/FeatureDatabase.h"
#include "tdf/FeatureFilter.h"

namespace prospectra {

// How a survey is drawn.
struct SurveyStyle {
    Colour markerColour = rgb(255, 255, 255);
    float alpha = 100.0f; // the brightest terrain of a fresh picture
    float beta = 200.0f;  // the markers' add weight
    int32_t markerSize = 2;
    bool showText = true; // the map name's and the filter's labels
    std::optional<Palette> terrainPalette; // the terrain of a fresh picture in its colours; grey without
};

// Where the game keeps its palette, in the search roots' "palettes" directory.
inline constexpr const char *kPaletteName = "PALETTE.PAL";

// The game's palette through the search roots. Fails when no root has one, it cannot be read or it is too
// short to be one; the error's text is then a line for the user that starts with "No palette".
prospectra::Result<Palette> loadPalette(prospectra::GameFiles &files);

// A map found through the search roots, with the file it is read from.
class OpenedMap {
public:
    // Null when no search root has the map. Fails when the search fails, for a map the reader refuses, or
    // for one whose side a picture file cannot hold (refused before anything is drawn).
    static prospectra::Result<std::unique_ptr<OpenedMap>> open(prospectra::GameFiles &files, const std::string &name);
    OpenedMap(const OpenedMap &) = delete;
    OpenedMap &operator=(const OpenedMap &) = delete;

    TNTFile &map() { return m_map; }

private:
    explicit OpenedMap(prospectra::GameFiles::File file) : m_file(std::move(file)) {}

    // Before the map, which reads from it.
    prospectra::GameFiles::File m_file;
    TNTFile m_map;
};

enum class PictureStart {
    Fresh,        // no picture file: a new picture
    Continued,    // a survey of the same map: it goes on, and may be overwritten without asking
    OtherPicture, // a picture of something else: a new picture replaces it (after the overwrite check)
};

// Reads the picture file and its hidden identifier. Fails (origin: the file name) on a bad file.
prospectra::Result<PictureStart> readPicture(TGAFile &picture, ProfileId &id, const std::string &fileName,
                                             const std::string &mapName);

// Makes picture and markers ready for the map: a fresh picture takes the map's size (and the map reads its
// tile averages, or with a palette its tile colours); the identifier takes the map's name. Fails as the map's
// reader does.
prospectra::Result<void> preparePicture(TNTFile &map, const std::string &mapName, bool fresh, Image &picture,
                                        Image &markers, ProfileId &id, const Palette *palette = nullptr);

// surveyCells: every cell's terrain, grey or with a palette in colour (fresh pictures only, which are then
// scaled to alpha), and the weight of every matching feature into the markers' value plane. The palette is
// the one preparePicture was given. Fails as the map's reader does.
prospectra::Result<void> surveyCells(TNTFile &map, const FeatureDatabase &database, Image &picture, Image &markers,
                                     bool fresh, float alpha, const Palette *palette = nullptr);
// The weights turned into grey, the kernel stamped on them, and the markers added at beta onto the picture.
void addMarkers(Image &picture, const Image &markers, const Image &kernel, float beta);

struct PictureLabels {
    bool show = true;
    std::string mapName;
    std::string filter;
    Colour colour;
};
// What follows the survey: the map name's label (fresh pictures only), the markers, the filter label, each
// label on the identifier's next line, and the identifier hidden in the picture. The picture keeps its own
// size, which a continued picture need not share with the map and its markers.
void finishPicture(Image &picture, const Image &markers, const Image &kernel, const PictureLabels &labels,
                   float beta, bool fresh, ProfileId &id);

// The filter's label: "REPORT: KEY=VALUE", or "KEY=VALUE" without a report.
std::string filterLabel(const FeatureFilter &filter);

// finishPicture with the labels and the marker kernel of the style.
void finishSurvey(Image &picture, const Image &markers, KernelFactory &kernels, const std::string &mapName,
                  const FeatureFilter &filter, const SurveyStyle &style, bool fresh, ProfileId &id);

// One survey of a run of several: the filter, the database it selected, and how it is drawn.
struct SurveyRun {
    const FeatureFilter &filter;
    const FeatureDatabase &database;
    SurveyStyle style;
};

// The surveys of one map into one new picture, byte for byte as console runs given the same picture file
// one after another in an empty folder would leave it: between two surveys the picture is what its file
// would hold (a picture too small for its hidden identifier keeps the first survey alone, as the next run's
// overwrite question goes unanswered there). Fails as those runs would.
prospectra::Result<void> drawSurveys(TNTFile &map, const std::string &mapName, std::span<const SurveyRun> runs,
                                     TGAFile &picture, KernelFactory &kernels);

} // namespace prospectra
