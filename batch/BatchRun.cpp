#include "batch/BatchRun.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "gamefiles/HPI.h"
#include "batch/MapCollection.h"
#include "imaging/KernelFactory.h"
#include "imaging/TGAFile.h"
#include "surveycore/Catalogue.h"

namespace fs = std::filesystem;

namespace {

struct MapResult {
    bool surveyed = false;
    std::string error;
};

BatchSurvey survey(const char *key, const char *value, const char *report, Colour colour) {
    BatchSurvey s;
    s.filter.key = key;
    s.filter.value = value;
    s.filter.report = report;
    s.style.markerColour = colour;
    s.style.showText = false;
    return s;
}

// The game directory alone is searched: the batch's working directory is no part of the collection.
std::unique_ptr<HPI> archivesOf(const std::string &gameDirectory) {
    auto hpi = std::make_unique<HPI>();
    hpi->useGameDirectory(gameDirectory, false);
    return hpi;
}

MapResult surveyMap(HPI &hpi, KernelFactory &kernels, const CollectedMap &map, const std::string &picturePath,
                    const std::vector<SurveyRun> &runs) {
    MapResult result;
    try {
        const std::unique_ptr<OpenedMap> opened = OpenedMap::open(hpi, map.name);
        if (!opened) {
            result.error = "Unable to open map file: " + map.name;
            return result;
        }
        TGAFile picture;
        picture.overwriteAll = true;
        drawSurveys(opened->map(), map.name, runs, picture, kernels);
        picture.write(picturePath);
        result.surveyed = true;
    } catch (const std::exception &error) {
        result.error = error.what();
    }
    return result;
}

} // namespace

std::vector<BatchSurvey> frontEndSurveys() {
    return {survey("reclaimable", "1", "metal", rgb(255, 0, 0)),
            survey("indestructible", "1", "metal", rgb(255, 255, 0)),
            survey("category", "steamvents", "", rgb(0, 0, 255)),
            survey("reclaimable", "1", "energy", rgb(0, 255, 0))};
}

std::string pictureFileName(int index, const std::string &plainName) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d", index);
    return std::string(number) + "-" + plainName + ".tga";
}

int runBatch(const BatchOptions &options, std::ostream &out, std::ostream &err) {
    std::unique_ptr<HPI> hpi;
    try {
        hpi = std::make_unique<HPI>();
    } catch (const std::exception &error) {
        err << "prospectra-batch: " << error.what() << '\n';
        return kBatchUsage;
    }
    const std::string gameDirectory = options.gameDirectory ? *options.gameDirectory : hpi->gameDirectory();
    std::error_code code;
    if (gameDirectory.empty() || !fs::is_directory(gameDirectory, code)) {
        err << "prospectra-batch: "
            << (gameDirectory.empty() ? std::string("no game directory found; give one with --game DIR")
                                      : "no game directory " + gameDirectory)
            << '\n';
        return kBatchUsage;
    }
    hpi->useGameDirectory(gameDirectory, false);
    fs::create_directories(options.outFolder, code);
    if (!fs::is_directory(options.outFolder, code)) {
        err << "prospectra-batch: cannot make the output folder " << options.outFolder << '\n';
        return kBatchUsage;
    }

    std::vector<BatchSurvey> surveys = frontEndSurveys();
    if (options.colourTerrain) {
        std::string missing;
        const std::optional<Palette> palette = loadPalette(*hpi, missing);
        if (!palette)
            err << missing << '\n';
        for (BatchSurvey &survey : surveys)
            survey.style.terrainPalette = palette;
    }
    std::vector<FeatureDatabase> databases(surveys.size());
    std::vector<CatalogueSelection> selections;
    for (size_t i = 0; i < surveys.size(); ++i)
        selections.push_back({surveys[i].filter, databases[i]});
    std::vector<SurveyRun> runs;
    for (size_t i = 0; i < surveys.size(); ++i)
        runs.push_back({surveys[i].filter, databases[i], surveys[i].style});

    const std::vector<CollectedMap> maps = collectMaps(*hpi);
    std::vector<MapResult> results(maps.size());
    std::string catalogueError;
    try {
        loadFeatureCatalogue(*hpi, selections);
    } catch (const std::exception &error) {
        catalogueError = error.what();
    }

    std::mutex printing;
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
    const auto work = [&] {
        std::unique_ptr<HPI> ownArchives = archivesOf(gameDirectory);
        KernelFactory kernels;
        for (size_t i = next++; i < maps.size(); i = next++) {
            const std::string file = pictureFileName(int(i + 1), maps[i].plainName);
            results[i] = catalogueError.empty()
                             ? surveyMap(*ownArchives, kernels, maps[i], (fs::path(options.outFolder) / file).string(), runs)
                             : MapResult{false, catalogueError};
            const size_t finished = ++done;
            if (!options.quiet) {
                std::lock_guard lock(printing);
                out << "[" << finished << "/" << maps.size() << "] " << maps[i].name
                    << (results[i].surveyed ? " -> " + file : std::string(" failed")) << '\n' << std::flush;
            }
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t jobs = std::min<size_t>(options.jobs > 0 ? size_t(options.jobs) : cores, std::max<size_t>(maps.size(), 1));
    std::vector<std::thread> threads;
    try {
        for (size_t j = 1; j < jobs; ++j)
            threads.emplace_back(work);
    } catch (const std::exception &) {
        // Fewer threads than asked for still survey every map.
    }
    work();
    for (std::thread &thread : threads)
        thread.join();

    size_t failed = 0;
    for (size_t i = 0; i < maps.size(); ++i)
        if (!results[i].surveyed) {
            ++failed;
            err << "Failed: " << maps[i].name << ": " << results[i].error << '\n';
        }
    out << maps.size() - failed << " of " << maps.size() << " maps surveyed";
    if (failed)
        out << ", " << failed << " failed";
    out << '\n' << std::flush;
    return failed ? kBatchSomeFailed : kBatchDone;
}
