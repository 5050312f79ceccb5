#include "console/SurveyPass.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "console/ConsoleOutput.h"
#include "console/OverwritePrompt.h"
#include "imaging/TGAFile.h"
#include "surveycore/Catalogue.h"
#include "surveycore/Survey.h"
#include "surveycore/Totals.h"

namespace prospectra {

using prospectra::Result;

namespace {

// The walk's notes as the console shows them: the archives, files and supplied semicolons only in debug
// mode, a definition's syntax error always, each line in its place among the run's own.
CatalogueNotes consoleNotes(bool debug) {
    return [debug](const CatalogueNote &note) {
        switch (note.kind) {
        case CatalogueNote::Kind::ArchiveExamined:
            if (debug) outLine("Examining archive " + note.text);
            break;
        case CatalogueNote::Kind::FileLoading:
            if (debug) outLine("Loading Features from " + note.text);
            break;
        case CatalogueNote::Kind::SemicolonSupplied:
            if (debug) outLine("Lexer warning: missing semicolon");
            break;
        case CatalogueNote::Kind::SyntaxError:
            errLine(note.text);
            break;
        }
    };
}

} // namespace

Result<PassOutcome> runSurveyPass(ProcessObjects &process, const RunSettings &settings, FeatureFilter &filter) {
    ProfileId &id = process.profileId;
    TGAFile picture([](const std::string &name) { return askOverwrite(std::cin, std::cout, name); });
    Image markers;
    if (settings.yes) picture.overwriteAll = true;

    outLine("Loading features ...");
    if (Result<void> loaded = loadFeatureCatalogue(process.files, filter, process.database, consoleNotes(settings.debug));
        !loaded)
        return loaded.error();
    outLine("\tTotal features examined: " + std::to_string(filter.examined));
    outLine("\tFeatures with " + filter.key + "=" + filter.value + ": " + std::to_string(process.database.size()));

    outLine("Loading map ...");
    Result<std::unique_ptr<OpenedMap>> opened = OpenedMap::open(process.files, settings.mapName);
    if (!opened)
        return opened.error();
    if (!*opened) {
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
    TNTFile &map = (*opened)->map();

    const Result<PictureStart> start = readPicture(picture, id, settings.outputName, settings.mapName);
    if (!start)
        return start.error();
    if (*start == PictureStart::OtherPicture)
        errLine("Warning: " + settings.outputName + " is not a profile of " + settings.mapName);
    const bool fresh = *start != PictureStart::Continued;

    // A continued picture keeps the terrain it has, so only a fresh one needs the palette.
    std::optional<Palette> palette;
    if (fresh && settings.colourTerrain) {
        Result<Palette> loaded = loadPalette(process.files);
        if (loaded)
            palette = std::move(*loaded);
        else
            errLine(loaded.error().text());
    }
    const Palette *terrainPalette = palette ? &*palette : nullptr;
    if (Result<void> prepared = preparePicture(map, settings.mapName, fresh, picture, markers, id, terrainPalette);
        !prepared)
        return prepared.error();

    outLine("Analysing map ...");
    if (Result<void> surveyed = surveyCells(map, process.database, picture, markers, fresh, settings.alpha,
                                            terrainPalette);
        !surveyed)
        return surveyed.error();

    outLine("Processing images ...");
    finishSurvey(picture, markers, process.kernels, settings.mapName, filter, settings.style(), fresh, id);

    outLine("Writing .TGA image file ...");
    const Result<PictureWrite> written = picture.write(settings.outputName);
    if (!written)
        return written.error();
    if (*written == PictureWrite::Declined) {
        outLine("Aborted.");
        return PassOutcome::Declined;
    }
    if (settings.totalsFile) {
        const MapDescription description = readMapDescription(process.files, settings.mapName, map.width(), map.height());
        // Without the class's file or the class, every land cell is walkable, and the line says so.
        std::optional<MoveClass> moveClass;
        std::vector<uint8_t> blocked;
        if (settings.moveClass) {
            const Result<std::vector<MoveClass>> classes = loadMoveClasses(process.files);
            const MoveClass *found = classes ? findMoveClass(*classes, *settings.moveClass) : nullptr;
            if (!classes)
                errLine(classes.error().text());
            else if (!found)
                errLine("No movement class " + *settings.moveClass + " in gamedata\\" + kMoveInfoName +
                        ": reach by land counts every land cell");
            else
                moveClass = *found;
            BlockingFeatures blocking;
            const std::vector<CatalogueSelection> selections = blocking.selections();
            if (moveClass && loadFeatureCatalogue(process.files, selections)) {
                if (Result<std::vector<uint8_t>> cells = blockedCellsOf(map, blocking))
                    blocked = std::move(*cells);
            }
        }
        // A land that cannot be read leaves its figures null; the line itself stands on the cells alone.
        const Result<MapLand> land = surveyLand(map, description.starts, description.facts,
                                                moveClass ? &*moveClass : nullptr, blocked);
        const Result<CellTotals> totals =
            countMatchingCells(map, process.database, description.starts, land ? &*land : nullptr);
        if (!totals)
            return totals.error();
        const std::string line = totalsLine(settings.mapName, filter, process.database.size(), *totals);
        if (Result<void> appended = appendTotalsLine(*settings.totalsFile, line); !appended)
            return appended.error();
    }
    return PassOutcome::Written;
}

} // namespace prospectra
