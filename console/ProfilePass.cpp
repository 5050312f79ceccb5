#include "console/ProfilePass.h"

#include <string>
#include <vector>

#include "console/Catalogue.h"
#include "console/ConsoleOutput.h"
#include "console/FeatureWeights.h"
#include "console/Settings.h"
#include "console/Totals.h"
#include "base/xGeneral.h"
#include "imaging/TGAFile.h"
#include "maps/TNTFile.h"

namespace {

constexpr Colour kWhite = rgb(255, 255, 255);
// Width and height are 16-bit fields of the picture file's header.
constexpr int32_t kLargestPictureSide = 65535;

void drawLabel(Image &picture, ProfileId &id, const std::string &text, const Colour &colour) {
    picture.drawText(text.c_str(), 0, id.labelY(), colour);
    id.nextLine();
}

std::string filterLabel(const FeatureFilter &filter) {
    std::string label;
    if (!filter.report.empty()) label = filter.report + ": ";
    return label + filter.key + "=" + filter.value;
}

} // namespace

// One pass over the cells, row by row. A row the map serves from memory goes in one call per row; any other
// row goes cell by cell, terrain before feature, so that errors come as the map reports them.
void surveyCells(TNTFile &map, const FeatureDatabase &database, Image &picture, Image &markers, bool fresh,
                 float alpha) {
    const int32_t width = map.width();
    const int32_t height = map.height();
    std::vector<uint8_t> terrain(fresh ? size_t(int64_t(width) * height) : 0);
    FeatureWeights weights(map.featureNames(), database);
    for (int32_t y = 0; y < height; ++y) {
        const int64_t first = int64_t(y) * width;
        uint8_t *terrainRow = fresh ? terrain.data() + first : nullptr;
        const uint16_t *features = nullptr;
        if ((!fresh || map.terrainRow(y, terrainRow)) && (features = map.featureRow(y))) {
            for (int32_t x = 0; x < width; ++x)
                if (const float *weight = weights.of(features[x]))
                    markers.setValue(int32_t(first + x), 0, *weight);
            continue;
        }
        for (int32_t x = 0; x < width; ++x) {
            if (fresh)
                terrainRow[x] = map.getTerrainAt(x, y);
            const std::string *name = map.getAnimationNameAt(first + x);
            if (name && !name->empty()) {
                if (const FeatureRecord *record = database.find(*name))
                    markers.setValue(int32_t(first + x), 0, float(record->weight));
            }
        }
    }
    if (fresh)
        picture.setScaledGreyLevels(terrain.data(), alpha);
}

void addMarkers(Image &picture, const Image &markers, const Image &kernel, float beta) {
    picture.blendStampedValues(markers, kernel, 255, kWhite, Colour{beta, beta, beta});
}

void finishPicture(Image &picture, const Image &markers, const Image &kernel, const PictureLabels &labels,
                   float beta, bool fresh, ProfileId &id) {
    if (fresh && labels.show)
        drawLabel(picture, id, labels.mapName, kWhite);
    addMarkers(picture, markers, kernel, beta);
    if (labels.show)
        drawLabel(picture, id, labels.filter, labels.colour);
    picture.embedData(id.data(), ProfileId::kSize);
}

PassOutcome runProfilingPass(ProcessObjects &process) {
    const RunSettings &settings = runSettings();
    FeatureFilter &filter = featureFilter();
    ProfileId &id = process.profileId;

    TGAFile picture;
    Image markers;
    if (settings.yes) picture.overwriteAll = true;

    outLine("Loading features ...");
    loadFeatureCatalogue(process.hpi, settings, filter, process.database);
    outLine("\tTotal features examined: " + std::to_string(filter.examined));
    outLine("\tFeatures with " + filter.key + "=" + filter.value + ": " + std::to_string(process.database.size()));

    outLine("Loading map ...");
    // Read from memory: a map is read whole, so a copy on disk would only be written and read back.
    std::istream *stream = process.hpi.open("maps", settings.mapName, HPI::Extraction::toMemory);
    if (!stream || stream->bad()) {
        errLine("Unable to open map file: " + settings.mapName);
        // Most often the reason is a game directory that is unknown or gone; say so and how to set it.
        if (const std::string hint = process.hpi.gameDirectoryHint(); !hint.empty())
            errLine(hint);
        return PassOutcome::MapNotOpened;
    }
    TNTFile map;
    map.setStream(*stream);
    // Refused before anything is drawn: a larger side cannot be stored in the picture file's header.
    if (map.width() > kLargestPictureSide || map.height() > kLargestPictureSide)
        throw xGeneral(settings.mapName, "Map of " + std::to_string(map.width()) + " x " +
                                             std::to_string(map.height()) +
                                             " cells is too large for a picture (at most 65535 x 65535)");

    bool fresh = !picture.read(settings.outputName);
    if (!fresh) {
        picture.extractData(id.data(), ProfileId::kSize);
        if (id.isProfileOf(settings.mapName)) {
            picture.allowOverwrite(settings.outputName);
        } else {
            errLine("Warning: " + settings.outputName + " is not a profile of " + settings.mapName);
            id.reset();
            fresh = true;
        }
    }
    if (fresh) {
        map.readTileAverages();
        picture.resize(map.width(), map.height());
    }
    id.setMapName(settings.mapName);
    markers.resize(map.width(), map.height());

    outLine("Analysing map ...");
    surveyCells(map, process.database, picture, markers, fresh, settings.alpha);

    outLine("Processing images ...");
    const PictureLabels labels{settings.showText, settings.mapName, filterLabel(filter), settings.markerColour};
    const Image *kernel = process.kernels.create(2, settings.markerSize, settings.markerColour, 0);
    finishPicture(picture, markers, *kernel, labels, settings.beta, fresh, id);
    process.kernels.release(kernel);

    outLine("Writing .TGA image file ...");
    if (!picture.write(settings.outputName))
        return PassOutcome::Declined;
    if (settings.totalsFile) {
        const std::vector<MapStart> starts = readMapStarts(process.hpi, settings.mapName, map.width(), map.height());
        const std::string line = totalsLine(settings, filter, process.database.size(),
                                            countMatchingCells(map, process.database, starts));
        appendTotalsLine(*settings.totalsFile, line);
    }
    return PassOutcome::Written;
}
