#include "console/ProfilePass.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "console/ConsoleOutput.h"
#include "console/Settings.h"
#include "imaging/TGAFile.h"
#include "surveycore/Catalogue.h"
#include "surveycore/Survey.h"
#include "surveycore/Totals.h"

PassOutcome runProfilingPass(ProcessObjects &process) {
    const RunSettings &settings = runSettings();
    FeatureFilter &filter = featureFilter();
    ProfileId &id = process.profileId;

    TGAFile picture;
    Image markers;
    if (settings.yes) picture.overwriteAll = true;

    outLine("Loading features ...");
    loadFeatureCatalogue(process.files, filter, process.database, settings.debug ? &std::cout : nullptr);
    outLine("\tTotal features examined: " + std::to_string(filter.examined));
    outLine("\tFeatures with " + filter.key + "=" + filter.value + ": " + std::to_string(process.database.size()));

    outLine("Loading map ...");
    const std::unique_ptr<OpenedMap> opened = OpenedMap::open(process.files, settings.mapName);
    if (!opened) {
        errLine("Unable to open map file: " + settings.mapName);
        // An archive that lists the map but cannot give its data holds it damaged. Otherwise most often the
        // reason is a game directory that is unknown or gone; say so and how to set it. The library's
        // account is of the directory it would give, so a run with --game has none to tell.
        if (const std::string archive = process.files.archiveListing("maps", settings.mapName); !archive.empty())
            errLine("The map is in " + archive + ", but its data there is damaged");
        else if (const std::string hint = settings.gameDirectory ? std::string() : process.files.gameDirectoryHint();
                 !hint.empty())
            errLine(hint);
        return PassOutcome::MapNotOpened;
    }
    TNTFile &map = opened->map();

    const PictureStart start = readPicture(picture, id, settings.outputName, settings.mapName);
    if (start == PictureStart::OtherPicture)
        errLine("Warning: " + settings.outputName + " is not a profile of " + settings.mapName);
    const bool fresh = start != PictureStart::Continued;
    // A continued picture keeps the terrain it has, so only a fresh one needs the palette.
    std::optional<Palette> palette;
    if (fresh && settings.colourTerrain) {
        std::string missing;
        palette = loadPalette(process.files, missing);
        if (!palette)
            errLine(missing);
    }
    const Palette *terrainPalette = palette ? &*palette : nullptr;
    preparePicture(map, settings.mapName, fresh, picture, markers, id, terrainPalette);

    outLine("Analysing map ...");
    surveyCells(map, process.database, picture, markers, fresh, settings.alpha, terrainPalette);

    outLine("Processing images ...");
    finishSurvey(picture, markers, process.kernels, settings.mapName, filter, settings.style(), fresh, id);

    outLine("Writing .TGA image file ...");
    if (!picture.write(settings.outputName))
        return PassOutcome::Declined;
    if (settings.totalsFile) {
        const std::vector<MapStart> starts = readMapStarts(process.files, settings.mapName, map.width(), map.height());
        const std::string line = totalsLine(settings.mapName, filter, process.database.size(),
                                            countMatchingCells(map, process.database, starts));
        appendTotalsLine(*settings.totalsFile, line);
    }
    return PassOutcome::Written;
}
