/*
 * Draws one or more surveys of a map into a single picture. For each run, drawSurveys prepares the
 * picture and an empty marker plane, fills the plane from the map's cells in one pass, then blends
 * in the markers, writes the labels and embeds the identifier. The first run also lays down the
 * terrain; each later run builds on the picture the run before it left. The ProfileId passes
 * through these steps as shared state: it names the map and says where the next label goes, so it
 * must be set up before the labels are drawn and embedded after them.
 */
#include "surveycore/Survey.h"

#include <vector>

#include "surveycore/FeatureWeights.h"

namespace prospectra {

using prospectra::Error;
using prospectra::Result;

namespace {

constexpr Colour kWhite = rgb(255, 255, 255);
// Width and height are 16-bit fields of the picture file's header.
constexpr int32_t kLargestPictureSide = 65535;

// The line to write on is kept in the identifier, not here: each label goes to id.labelY(), and
// nextLine() then moves on, so that two labels drawn with the same id do not share a line.
void drawLabel(Image &picture, ProfileId &id, const std::string &text, const Colour &colour) {
    picture.drawText(text.c_str(), 0, id.labelY(), colour);
    id.nextLine();
}

} // namespace

// Has three outcomes: an error, a null pointer when the name is not found or its stream is bad,
// and the opened map. Callers must therefore test the result first and then the pointer in it.
Result<std::unique_ptr<OpenedMap>> OpenedMap::open(prospectra::GameFiles &files, const std::string &name) {
    Result<prospectra::GameFiles::File> found = files.open("maps", name);
    if (!found)
        return found.error();
    if (!*found)
        return std::unique_ptr<OpenedMap>();
    // Taken before the move on the next line, after which found no longer holds the stream.
    // TNTFile only borrows the stream, so its owner goes into the same object as the map.
    std::istream *stream = found->get();
    std::unique_ptr<OpenedMap> opened(new OpenedMap(std::move(*found)));
    if (stream->bad())
        return std::unique_ptr<OpenedMap>();
    TNTFile &map = opened->m_map;
    if (Result<void> read = map.setStream(*stream); !read)
        return read.error();
    // The size is known only after setStream has read the header, and it is tested before a
    // picture is resized to it: a side of 65535 cells passes, 65536 is refused.
    if (map.width() > kLargestPictureSide || map.height() > kLargestPictureSide)
        return Error{name, "Map of " + std::to_string(map.width()) + " x " + std::to_string(map.height()) +
                               " cells is too large for a picture (at most 65535 x 65535)"};
    return opened;
}

// Fresh means there was no picture to read, Continued that the picture carries this map's
// identifier, OtherPicture that it was read but carries a different one or none.
Result<PictureStart> readPicture(TGAFile &picture, ProfileId &id, const std::string &fileName,
                                 const std::string &mapName) {
    const Result<bool> read = picture.read(fileName);
    if (!read)
        return read.error();
    if (!*read)
        return PictureStart::Fresh;
    picture.extractData(id.data(), ProfileId::kSize);
    if (id.isProfileOf(mapName)) {
        // Overwriting is allowed only on this branch, once the identifier has matched the map; a
        // picture of anything else never gets the permission here.
        picture.allowOverwrite(fileName);
        return PictureStart::Continued;
    }
    // Drops the bytes just taken from the other picture, so that the caller does not go on with a
    // foreign identifier.
    id.reset();
    return PictureStart::OtherPicture;
}

// Every failure comes back as an error with an empty origin and a message that already names the
// consequence, so the caller can show it and go on without a palette.
Result<Palette> loadPalette(prospectra::GameFiles &files) {
    const std::string where = std::string("palettes\\") + kPaletteName;
    Result<prospectra::GameFiles::File> found = files.open("palettes", kPaletteName);
    // The picture can do without the palette, so a file that cannot be read ends only the colours.
    if (!found)
        return Error{{}, "No palette: " + found.error().text() + ": the terrain is drawn in grey"};
    std::istream *stream = found->get();
    if (!stream)
        return Error{{}, "No palette " + where + " in the game's files: the terrain is drawn in grey"};
    std::vector<uint8_t> bytes(Palette::kFileSize);
    stream->read(reinterpret_cast<char *>(bytes.data()), std::streamsize(bytes.size()));
    // A file shorter than a palette leaves gcount() below kFileSize. Cutting the buffer to it lets
    // fromBytes judge the real length and the message below report it; bytes beyond kFileSize are
    // not read at all.
    bytes.resize(size_t(stream->gcount()));
    std::optional<Palette> palette = Palette::fromBytes(bytes);
    if (!palette)
        return Error{{}, "No palette in " + where + " (" + std::to_string(bytes.size()) + " bytes, a palette has " +
                             std::to_string(Palette::kFileSize) + "): the terrain is drawn in grey"};
    return *std::move(palette);
}

// Must run before surveyCells with the same palette: it loads the tile colours or the tile
// averages that the terrain calls there depend on. A continued picture keeps its pixels and size,
// and no tile graphics are read for it.
Result<void> preparePicture(TNTFile &map, const std::string &mapName, bool fresh, Image &picture, Image &markers,
                            ProfileId &id, const Palette *palette) {
    if (fresh) {
        if (Result<void> read = palette ? map.readTileColours(*palette) : map.readTileAverages(); !read)
            return read;
        picture.resize(map.width(), map.height());
    }
    id.setMapName(mapName);
    markers.resize(map.width(), map.height());
    return {};
}

// One pass over the cells, row by row. A row the map serves from memory goes in one call per row; any other
// row goes cell by cell, terrain before feature, so that errors come as the map reports them. Terrain is one
// byte per cell in grey, three (red, green, blue) in colour.
Result<void> surveyCells(TNTFile &map, const FeatureDatabase &database, Image &picture, Image &markers, bool fresh,
                         float alpha, const Palette *palette) {
    const int32_t width = map.width();
    const int32_t height = map.height();
    const size_t channels = palette ? 3 : 1;
    // Left empty when the picture is continued. The product is taken in 64 bits because 65535 x
    // 65535 cells, the largest map accepted, is 4294836225 and does not fit int32_t.
    std::vector<uint8_t> terrain(fresh ? size_t(int64_t(width) * height) * channels : 0);
    const auto terrainRow = [&](int32_t y, uint8_t *row) {
        return palette ? map.terrainColourRow(y, row) : map.terrainRow(y, row);
    };
    const auto terrainCell = [&](int32_t x, int32_t y, uint8_t *cell) -> Result<void> {
        if (!palette) {
            const Result<uint8_t> level = map.getTerrainAt(x, y);
            if (!level)
                return level.error();
            *cell = *level;
            return {};
        }
        const Result<PaletteColour> c = map.getTerrainColourAt(x, y);
        if (!c)
            return c.error();
        cell[0] = c->red;
        cell[1] = c->green;
        cell[2] = c->blue;
        return {};
    };
    FeatureWeights weights(map.featureNames(), database);
    for (int32_t y = 0; y < height; ++y) {
        // The index of the row's first cell. With width 100, row 3 starts at 300 and cell (5, 3)
        // has index 305, which is also its index in the marker plane and, times channels, its
        // offset in terrain.
        const int64_t first = int64_t(y) * width;
        uint8_t *terrainRowBytes = fresh ? terrain.data() + size_t(first) * channels : nullptr;
        const uint16_t *features = nullptr;
        // A continued picture skips the terrain and asks only for the features. If the terrain row
        // succeeds but the feature row is refused, the loop below simply writes the same terrain
        // again, cell by cell.
        if ((!fresh || terrainRow(y, terrainRowBytes)) && (features = map.featureRow(y))) {
            for (int32_t x = 0; x < width; ++x)
                if (const float *weight = weights.of(features[x]))
                    markers.setValue(int32_t(first + x), 0, *weight);
            continue;
        }
        for (int32_t x = 0; x < width; ++x) {
            if (fresh)
                if (Result<void> cell = terrainCell(x, y, terrainRowBytes + size_t(x) * channels); !cell)
                    return cell;
            const Result<const std::string *> name = map.getAnimationNameAt(first + x);
            if (!name)
                return name.error();
            if (*name && !(*name)->empty()) {
                if (const FeatureRecord *record = database.find(**name))
                    markers.setValue(int32_t(first + x), 0, float(record->weight));
            }
        }
    }
    // Terrain reaches the picture only after the whole pass, so an error in any row returns before
    // a level is set.
    if (fresh)
        picture.setScaledLevels(terrain.data(), palette ? Image::Levels::rgb : Image::Levels::grey, alpha);
    return {};
}

void addMarkers(Image &picture, const Image &markers, const Image &kernel, float beta) {
    picture.blendStampedValues(markers, kernel, 255, kWhite, Colour{beta, beta, beta});
}

// The order decides what lies on top: the map's name is written before the markers are blended in,
// the filter's label after them. Only a fresh picture gets the name, so each later run adds just
// its own filter line.
void finishPicture(Image &picture, const Image &markers, const Image &kernel, const PictureLabels &labels,
                   float beta, bool fresh, ProfileId &id) {
    if (fresh && labels.show)
        drawLabel(picture, id, labels.mapName, kWhite);
    addMarkers(picture, markers, kernel, beta);
    if (labels.show)
        drawLabel(picture, id, labels.filter, labels.colour);
    // Comes last so that the identifier is stored as the labels left it, with its line already
    // moved on.
    picture.embedData(id.data(), ProfileId::kSize);
}

// With report R, key k and value v the label is "R: k=v"; without a report it is "k=v".
std::string filterLabel(const FeatureFilter &filter) {
    std::string label;
    if (!filter.report.empty()) label = filter.report + ": ";
    return label + filter.key + "=" + filter.value;
}

void finishSurvey(Image &picture, const Image &markers, KernelFactory &kernels, const std::string &mapName,
                  const FeatureFilter &filter, const SurveyStyle &style, bool fresh, ProfileId &id) {
    const PictureLabels labels{style.showText, mapName, filterLabel(filter), style.markerColour};
    const Image *kernel = kernels.create(2, style.markerSize, style.markerColour, 0);
    finishPicture(picture, markers, *kernel, labels, style.beta, fresh, id);
    // The kernel belongs to the factory and is handed back only after finishPicture, its last
    // user, has returned.
    kernels.release(kernel);
}

Result<void> drawSurveys(TNTFile &map, const std::string &mapName, std::span<const SurveyRun> runs,
                         TGAFile &picture, KernelFactory &kernels) {
    ProfileId id;
    bool first = true;
    for (const SurveyRun &run : runs) {
        const bool fresh = first;
        // A later run takes the identifier from the picture again instead of trusting the one in
        // memory, just as if the picture had been read from a file.
        if (!first) {
            picture.settle();
            id.reset();
            picture.extractData(id.data(), ProfileId::kSize);
            // A picture too small to hold its identifier is taken for another map's, and the next run's
            // question whether to overwrite it goes unanswered: the picture stays as the last run left it.
            if (!id.isProfileOf(mapName))
                return {};
        }
        first = false;
        Image markers;
        // Only the first run's palette and alpha have an effect, because later runs draw no
        // terrain. The pointer leads into the run's own style, so nothing is copied.
        const Palette *palette = run.style.terrainPalette ? &*run.style.terrainPalette : nullptr;
        if (Result<void> prepared = preparePicture(map, mapName, fresh, picture, markers, id, palette); !prepared)
            return prepared;
        if (Result<void> surveyed = surveyCells(map, run.database, picture, markers, fresh, run.style.alpha, palette);
            !surveyed)
            return surveyed;
        finishSurvey(picture, markers, kernels, mapName, run.filter, run.style, fresh, id);
    }
    return {};
}

} // namespace prospectra
