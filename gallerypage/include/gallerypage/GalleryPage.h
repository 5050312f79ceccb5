#pragma once
// The gallery of surveyed maps: a PNG of each picture, a thumbnail of it, and one self-contained
// "index.html" whose table lists the maps with their totals, facts and start positions and sorts by any
// column when its heading is clicked. The page uses no outside script, font or style, so it works opened
// from disk and wherever the folder is copied.
//
// Its input is plain: whoever surveyed the maps (the front-end's stored results, the batch's own runs)
// fills one record per map. Texts are UTF-8; folders are paths as the platform's file functions take them.
#include "gallerypage/PngPicture.h"
#include "maps/OtaFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prospectra {

struct GalleryColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// A survey as the page shows it: one column of figures, and one of fairness.
struct GallerySurvey {
    std::string name;     // the column's heading: the kind's caption
    GalleryColour colour; // its markers' colour
    std::string cellOne;  // what one counted cell is, e.g. "spot"
    std::string cellMany; // and several, e.g. "spots"
    std::string report;   // what its total sums, e.g. "metal"; empty when every cell weighs 1
    // Its spots and its fairness by land get columns of their own: worth it for the survey whose spots
    // players build on, noise for the others. A page with such a survey also shows each map's water and
    // filters by player count, water and fairness by land.
    bool landColumns = false;
};

// What one survey of a map counted: the fields of its totals line.
struct GalleryFigures {
    int64_t cells = 0;
    int64_t total = 0;
    std::optional<double> fairness; // none with fewer than two starts or nothing found
    std::optional<int64_t> spots = {}; // how many spots its cells make; none when not counted
    // The fairness by land of the smallest player count the map lists (fairnessPlayers), or of all starts
    // (fairnessPlayers 0) when it lists none; none when the land gives none.
    std::optional<double> fairnessByLand = {};
    int fairnessPlayers = 0;
};

// One map's row of the page.
struct GalleryEntry {
    int index = 0; // its place in the collection, from 0: its file names are made of it
    std::string name;
    PictureSize pictureSize; // of the picture given to WriteGalleryPictures
    // One per survey of the page, in its order; none for a survey stored without totals.
    std::vector<std::optional<GalleryFigures>> figures;
    MapFacts facts; // all missing without a readable .ota
    int startPositions = 0;
    std::optional<double> waterShare; // the water cells' share of the map in per cent; none when unknown
    std::vector<int> playerCounts;    // the player counts the map lists and its starts can play
    // Copies of the map under its name elsewhere in the collection: how many contents they hold, and a line
    // per copy for the badge that says so. No badge for one version.
    int versions = 1;
    std::vector<std::string> copies;
};

// A list under the table, e.g. the maps found in several archives: a heading and its lines, as text.
struct GalleryNote {
    std::string heading;
    std::vector<std::string> lines;
};

// The file names of the map at index (0-based) of count maps: the picture and its thumbnail. Made of the
// number and the name's plain letters and digits, so that no map name can lead elsewhere.
std::string GalleryPictureName(int index, int count, std::string_view mapName);
std::string GalleryThumbnailName(int index, int count, std::string_view mapName);

// What a survey counted in words, e.g. "24 spots, 7200 metal" or "3 vents".
std::string GalleryFiguresText(const GallerySurvey &survey, const GalleryFigures &figures);

// Writes the picture (right way up) and its thumbnail into folder under the names above, each file
// whole or not at all. False when either could not be written.
bool WriteGalleryPictures(const std::string &folder, int index, int count, std::string_view mapName,
                          const RgbPicture &picture);

// The page of the entries, in their order, with one figures column per survey, and the notes with lines
// under the table; count is the number of maps the file names were made with.
std::string GalleryPage(int count, const std::vector<GallerySurvey> &surveys,
                        const std::vector<GalleryEntry> &entries, const std::vector<GalleryNote> &notes = {});

// Writes the page as "index.html" into folder, replacing any page there only once the new one is whole.
bool WriteGalleryPage(const std::string &folder, int count, const std::vector<GallerySurvey> &surveys,
                      const std::vector<GalleryEntry> &entries);

} // namespace prospectra
