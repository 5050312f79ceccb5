#include "console/ProfilePass.h"

#include <string>

#include "console/Catalogue.h"
#include "console/ConsoleOutput.h"
#include "console/Settings.h"
#include "console/Totals.h"
#include "base/xGeneral.h"
#include "imaging/TGAFile.h"
#include "maps/TNTFile.h"

namespace {

constexpr Colour kWhite = rgb(255, 255, 255);
// Width and height are 16-bit fields of the picture file's header.
constexpr int32_t kLargestPictureSide = 65535;

void drawLabel(TGAFile &picture, ProfileId &id, const std::string &text, const Colour &colour) {
    picture.drawText(text.c_str(), 0, id.labelY(), colour);
    id.nextLine();
}

std::string filterLabel(const FeatureFilter &filter) {
    std::string label;
    if (!filter.report.empty()) label = filter.report + ": ";
    return label + filter.key + "=" + filter.value;
}

// Grey terrain (fresh pictures only) and the weight of every matching feature into the value plane.
void surveyCells(TNTFile &map, TGAFile &picture, Image &markers, const FeatureDatabase &database, bool fresh) {
    const int32_t width = map.width();
    const int64_t cells = int64_t(width) * map.height();
    int32_t x = 0;
    int32_t y = 0;
    for (int64_t i = 0; i < cells; ++i) {
        if (fresh) {
            const float t = map.getTerrainAt(x, y);
            picture.setPixel(int32_t(i), 0, Colour{t, t, t});
            if (++x == width) {
                x = 0;
                ++y;
            }
        }
        const std::string *name = map.getAnimationNameAt(i);
        if (name && !name->empty()) {
            if (const FeatureRecord *record = database.find(*name))
                markers.setValue(int32_t(i), 0, float(record->weight));
        }
    }
}

} // namespace

bool runProfilingPass(ProcessObjects &process) {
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
    std::istream *stream = process.hpi.open("maps", settings.mapName);
    if (!stream || stream->bad()) {
        errLine("Unable to open map file: " + settings.mapName);
        return false;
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
    surveyCells(map, picture, markers, process.database, fresh);

    outLine("Processing images ...");
    if (fresh) {
        picture.scaleBrightness(settings.alpha);
        if (settings.showText) drawLabel(picture, id, settings.mapName, kWhite);
    }
    markers.valuesToGrey(255);
    const Image *kernel = process.kernels.create(2, settings.markerSize, settings.markerColour, 0);
    markers.stamp(*kernel);
    process.kernels.release(kernel);
    const float beta = settings.beta;
    picture.blend(markers, 0, 0, kWhite, Colour{beta, beta, beta});
    if (settings.showText) drawLabel(picture, id, filterLabel(filter), settings.markerColour);

    outLine("Writing .TGA image file ...");
    picture.embedData(id.data(), ProfileId::kSize);
    if (picture.write(settings.outputName) && settings.totalsFile) {
        const std::string line =
            totalsLine(settings, filter, process.database.size(), countMatchingCells(map, process.database));
        appendTotalsLine(*settings.totalsFile, line);
    }
    return true;
}
