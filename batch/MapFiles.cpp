#include "batch/MapFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "base/SystemPath.h"
#include "base/Utf8Text.h"
#include "batch/CollectionReport.h"
#include "batch/JsonValue.h"
#include "batch/OutputFiles.h"
#include "gallerypage/GalleryPage.h"

namespace prospectra {

namespace {

// Numbers of four digits keep every name as it is until the ten-thousandth map.
constexpr int kNamesCount = 9999;

int namesCount(int highest) { return std::max(kNamesCount, highest); }

// The map's name as the gallery shows it and makes file names of: without the ".tnt" every map name has.
// The game's texts are 8-bit Windows text: well-formed UTF-8 is taken as such, anything else as Latin-1,
// as maps.json takes it.
std::string shownName(const std::string &mapName) {
    const size_t dot = mapName.rfind('.');
    return utf8OrLatin1(dot == std::string::npos ? mapName : mapName.substr(0, dot));
}

// The picture's channels as bytes, as its TGA file holds them.
std::vector<uint8_t> rgbOf(const Image &picture) {
    std::vector<uint8_t> pixels(3 * size_t(std::max<int64_t>(picture.size(), 0)));
    for (int64_t i = 0; i < picture.size(); ++i) {
        const Colour *c = picture.pixel(int32_t(i), 0);
        pixels[3 * size_t(i)] = uint8_t(c->red);
        pixels[3 * size_t(i) + 1] = uint8_t(c->green);
        pixels[3 * size_t(i) + 2] = uint8_t(c->blue);
    }
    return pixels;
}

GallerySurvey gallerySurvey(const BatchSurvey &survey) {
    const Colour &c = survey.style.markerColour;
    return {survey.label, {uint8_t(c.red), uint8_t(c.green), uint8_t(c.blue)}, survey.cellOne, survey.cellMany,
            survey.filter.report, survey.landColumns};
}

JsonValue jsonObject(const std::string &text) {
    std::optional<JsonValue> value = parseJson(text);
    return value && value->kind == JsonValue::Kind::Object ? std::move(*value) : JsonValue();
}

const JsonValue &memberOf(const JsonValue &object, std::string_view name) {
    static const JsonValue kNone;
    const JsonValue *member = object.member(name);
    return member ? *member : kNone;
}

std::optional<double> numberOf(const JsonValue &value) { return value.number(); }

// A whole number that an int holds; 0 for anything else.
int intOf(const JsonValue &value) {
    const std::optional<double> number = value.number();
    return number && std::trunc(*number) == *number && *number >= -2147483648.0 && *number <= 2147483647.0
               ? int(*number)
               : 0;
}

// What the page shows of the land from a survey's totals line: its spots, and its fairness by land for the
// fewest players the map lists (of all starts when it lists none). A line written before the land was
// figured has neither.
void addLandFigures(GalleryFigures &figures, const JsonValue &totals) {
    if (const JsonValue &spots = memberOf(totals, "spots"); spots.kind == JsonValue::Kind::Array)
        figures.spots = int64_t(spots.items.size());
    const JsonValue &players = memberOf(totals, "players");
    if (players.kind != JsonValue::Kind::Array || players.items.empty()) {
        figures.fairnessByLand = numberOf(memberOf(totals, "fairnessByLand"));
        return;
    }
    const JsonValue &fewest = players.items.front();
    figures.fairnessByLand = numberOf(memberOf(fewest, "fairnessByLand"));
    figures.fairnessPlayers = intOf(memberOf(fewest, "count"));
}

std::vector<int> playerCountsOf(const JsonValue &totals) {
    std::vector<int> counts;
    if (const JsonValue &players = memberOf(totals, "players"); players.kind == JsonValue::Kind::Array)
        for (const JsonValue &count : players.items)
            counts.push_back(intOf(memberOf(count, "count")));
    return counts;
}

GalleryEntry galleryEntry(const MapRecord &map) {
    GalleryEntry entry;
    entry.index = map.number - 1;
    entry.name = shownName(map.name);
    entry.pictureSize = {map.width, map.height};
    for (const SurveyFigures &survey : map.surveys) {
        GalleryFigures figures{survey.cells, survey.total, std::nullopt};
        if (!survey.fairness.empty())
            figures.fairness = std::strtod(survey.fairness.c_str(), nullptr);
        const JsonValue totals = jsonObject(survey.totalsJson);
        addLandFigures(figures, totals);
        // Every survey of a map lists the same player counts: they come from the map's facts.
        if (entry.figures.empty())
            entry.playerCounts = playerCountsOf(totals);
        entry.figures.push_back(figures);
    }
    entry.facts = map.facts;
    entry.startPositions = map.startCount;
    entry.waterShare = numberOf(memberOf(jsonObject(map.terrainJson), "waterShare"));
    if (!map.otherCopies.empty()) {
        entry.versions = versionCount(map);
        entry.copies = copyLines(map);
    }
    return entry;
}

} // namespace

void setMapFileNames(MapRecord &map, int highest) {
    const std::string name = shownName(map.name);
    map.png = GalleryPictureName(map.number - 1, namesCount(highest), name);
    map.thumbnail = GalleryThumbnailName(map.number - 1, namesCount(highest), name);
    map.tga = map.png.substr(0, map.png.size() - 4) + ".tga";
}

bool writePictureFiles(const Image &picture, const std::string &folder, const MapRecord &map, int highest) {
    const std::vector<uint8_t> pixels = rgbOf(picture);
    const RgbPicture view{{picture.width(), picture.height()}, pixels.data(), 3 * size_t(std::max(picture.width(), 0))};
    return WriteGalleryPictures(folder, map.number - 1, namesCount(highest), shownName(map.name), view);
}

bool writeGalleryPage(const std::string &folder, const std::vector<MapRecord> &maps, int highest,
                      const std::vector<BatchSurvey> &surveys,
                      const std::vector<std::pair<std::string, std::vector<std::string>>> &notes) {
    std::vector<GallerySurvey> columns;
    for (const BatchSurvey &survey : surveys)
        columns.push_back(gallerySurvey(survey));
    std::vector<GalleryNote> pageNotes;
    for (const auto &[heading, lines] : notes)
        pageNotes.push_back({heading, lines});
    std::vector<GalleryEntry> entries;
    for (const MapRecord &map : maps)
        if (map.surveyed())
            entries.push_back(galleryEntry(map));
    return replaceFile(pathText(filePath(folder) / "index.html"),
                       GalleryPage(namesCount(highest), columns, entries, pageNotes));
}

} // namespace prospectra
