#include "batch/BatchRun.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

#include "base/AsciiCase.h"
#include "base/FileNameRule.h"
#include "base/FolderListing.h"
#include "base/ReplacingFile.h"
#include "base/SystemPath.h"
#include "batch/BatchState.h"
#include "batch/CollectionReport.h"
#include "batch/MapFiles.h"
#include "batch/MapRecord.h"
#include "batch/OutputFiles.h"
#include "batch/Progress.h"
#include "batch/StopRequest.h"
#include "gamefiles/GameFiles.h"
#include "imaging/KernelFactory.h"
#include "imaging/TGAFile.h"
#include "mapcollection/MapCollection.h"
#include "mapcollection/MapIdentity.h"
#include "mapcollection/MapOta.h"
#include "maps/OtaFile.h"
#include "maps/StartShares.h"
#include "maps/TNTFile.h"
#include "surveycore/Catalogue.h"
#include "surveycore/SurveyKinds.h"
#include "surveycore/Totals.h"

namespace prospectra {

namespace fs = std::filesystem;
using prospectra::CollectedMap;
using prospectra::FileStamp;
using prospectra::MapCollection;

namespace {

BatchSurvey survey(const prospectra::SurveyKindRow &kind) {
    BatchSurvey s;
    s.label = kind.caption;
    s.cellOne = kind.cellOne;
    s.cellMany = kind.cellMany;
    s.filter.key = kind.key;
    s.filter.value = kind.value;
    s.filter.report = kind.report;
    s.style.markerColour = prospectra::markerColour(kind);
    s.style.showText = false;
    // The spots of metal patches are where extractors go: what a player counts before picking a map.
    s.landColumns = kind.kind == prospectra::SurveyKind::MetalPatches;
    return s;
}


// A map's name as the console lines give it: a tab or a line break in it must not break the line.
std::string shownName(const std::string &name) {
    std::string shown;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
            continue;
        }
        if (c == '\t' || c == '\n' || c == '\r') {
            shown += c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", byte);
        shown += escape;
    }
    return shown;
}

std::string inFolder(const std::string &folder, const std::string &name) { return pathText(filePath(folder) / filePath(name)); }

void removeFiles(const std::string &folder, const std::vector<std::string> &names) {
    std::error_code ignored;
    for (const std::string &name : names)
        fs::remove(filePath(inFolder(folder, name)), ignored);
}

bool filesPresent(const std::string &folder, const MapRecord &map) {
    std::error_code code;
    const std::vector<std::string> names = map.files();
    return !names.empty() && std::all_of(names.begin(), names.end(), [&](const std::string &name) {
        return fs::is_regular_file(filePath(inFolder(folder, name)), code);
    });
}

// The game directory alone is searched: the batch's working directory is no part of the collection. A
// damaged archive costs only the maps it holds.
prospectra::Result<prospectra::GameFiles> archivesOf(const std::string &gameDirectory) {
    prospectra::Result<prospectra::GameFiles> files = prospectra::GameFiles::bind();
    if (files) {
        files->useGameDirectory(gameDirectory, false);
        files->passOverUnreadableArchives();
    }
    return files;
}

// The loaded catalogue: one filter and database per survey.
struct Catalogue {
    std::vector<BatchSurvey> surveys = frontEndSurveys();
    std::vector<FeatureDatabase> databases = std::vector<FeatureDatabase>(surveys.size());
    CatalogueReport report;
    std::string error; // when the walk itself failed (out of memory): every map fails with it
    // The movement classes the reach by land follows, in the order asked for, and the features in their
    // way; none: every land cell.
    std::vector<MoveClass> moveClasses;
    BlockingFeatures blocking;

    std::vector<SurveyRun> runs() const {
        std::vector<SurveyRun> runs;
        for (size_t i = 0; i < surveys.size(); ++i)
            runs.push_back({surveys[i].filter, databases[i], surveys[i].style});
        return runs;
    }
};

// A definition's syntax error is told on the error stream as the walk meets it, as the console tells it.
void loadCatalogue(prospectra::GameFiles &files, Catalogue &catalogue, std::ostream &err) {
    std::vector<CatalogueSelection> selections;
    for (size_t i = 0; i < catalogue.surveys.size(); ++i)
        selections.push_back({catalogue.surveys[i].filter, catalogue.databases[i]});
    if (!catalogue.moveClasses.empty())
        for (const CatalogueSelection &selection : catalogue.blocking.selections())
            selections.push_back(selection);
    const CatalogueNotes notes = [&err](const CatalogueNote &note) {
        if (note.kind == CatalogueNote::Kind::SyntaxError)
            err << note.text << '\n' << std::flush;
    };
    try {
        if (const prospectra::Result<void> loaded = loadFeatureCatalogue(files, selections, catalogue.report, notes);
            !loaded)
            catalogue.error = loaded.error().text();
    } catch (const std::exception &error) {
        catalogue.error = error.what();
    }
}

// The definition archives as they were read: a change to any of them changes every survey.
std::string definitionsStamp(const CatalogueReport &report) {
    std::string stamp;
    const auto add = [&stamp](const std::string &path, const char *how) {
        const FileStamp file = prospectra::stampOf(path);
        stamp += pathText(filePath(path).filename()) + " " + how + " " + std::to_string(file.size) + " " +
                 std::to_string(file.modified) + ";";
    };
    for (const std::string &path : report.archivesRead)
        add(path, "read");
    for (const auto &[path, error] : report.archivesPassedOver)
        add(path, "unread");
    return stamp;
}

// Facts, starts and the totals of every survey, as the console's --totals lines give them.
prospectra::Result<void> countSurveys(prospectra::GameFiles &files, TNTFile &map, const Catalogue &catalogue,
                                      MapRecord &record) {
    const std::optional<std::string> ota = prospectra::readMapOta(files, record.name);
    const std::vector<MapStart> starts = ota ? readStartPositions(*ota, map.width(), map.height()) : std::vector<MapStart>{};
    record.facts = ota ? readMapFacts(*ota) : MapFacts{};
    record.startCount = int(starts.size());
    // The features in the way are the map's own: one look for every class.
    std::vector<uint8_t> blocked;
    if (!catalogue.moveClasses.empty()) {
        prospectra::Result<std::vector<uint8_t>> cells = blockedCellsOf(map, catalogue.blocking);
        if (!cells)
            return cells.error();
        blocked = std::move(*cells);
    }
    std::vector<prospectra::Result<MapLand>> lands;
    if (catalogue.moveClasses.empty())
        lands.push_back(surveyLand(map, starts, record.facts));
    for (const MoveClass &moveClass : catalogue.moveClasses)
        lands.push_back(surveyLand(map, starts, record.facts, &moveClass, blocked));
    // A land that cannot be read is none for every class: the ground is the same for all.
    std::vector<const MapLand *> read;
    for (const prospectra::Result<MapLand> &land : lands)
        if (land)
            read.push_back(&*land);
    if (read.size() != lands.size())
        read.clear();
    record.terrainJson = terrainJson(read);
    for (size_t i = 0; i < catalogue.surveys.size(); ++i) {
        const prospectra::Result<CellTotals> totals = countMatchingCells(map, catalogue.databases[i], starts, read);
        if (!totals)
            return totals.error();
        std::string line = totalsLine(record.name, catalogue.surveys[i].filter, catalogue.databases[i].size(), *totals);
        line.pop_back();
        record.surveys.push_back({totals->cells, totals->total, fairnessText(totals->shares), std::move(line)});
    }
    return {};
}

// The three files of one map.
prospectra::Result<void> writeMapFiles(prospectra::GameFiles &files, KernelFactory &kernels, const Catalogue &catalogue,
                                       const std::string &folder, int highest, MapRecord &record) {
    using prospectra::Error;
    prospectra::Result<std::unique_ptr<OpenedMap>> opened = OpenedMap::open(files, record.name);
    if (!opened)
        return opened.error();
    if (!*opened) {
        const std::string archive = files.archiveListing("maps", record.name);
        return Error{{}, "Unable to open map file: " + record.name +
                             (archive.empty() ? std::string()
                                              : ": its data in " + archive.substr(archive.find_last_of("\\/") + 1) +
                                                    " is damaged")};
    }
    TNTFile &map = (*opened)->map();
    TGAFile picture;
    picture.overwriteAll = true;
    const std::vector<SurveyRun> runs = catalogue.runs();
    if (prospectra::Result<void> drawn = drawSurveys(map, record.name, runs, picture, kernels); !drawn)
        return drawn;
    if (const prospectra::Result<PictureWrite> written = picture.write(inFolder(folder, record.tga)); !written)
        return written.error();
    picture.settle();
    record.width = map.width();
    record.height = map.height();
    if (prospectra::Result<void> counted = countSurveys(files, map, catalogue, record); !counted)
        return counted;
    if (!writePictureFiles(picture, folder, record, highest))
        return Error{{}, "Unable to write " + record.png + " or " + record.thumbnail};
    return {};
}

// A copy the game does not load, told apart by its identity, size and starts, not surveyed.
OtherCopy describeCopy(prospectra::GameFiles &files, const prospectra::MapCopy &copy) {
    OtherCopy described;
    described.source = copy.source;
    const std::optional<std::string> tnt = prospectra::readCopyFile(files, copy, false);
    const std::optional<std::string> ota = prospectra::readCopyFile(files, copy, true);
    described.identity = prospectra::identityOf(tnt, ota);
    if (!tnt)
        return described;
    std::istringstream in(*tnt);
    TNTFile map;
    if (!map.setStream(in))
        return described;
    described.width = map.width(), described.height = map.height();
    if (ota)
        described.startCount = int(readStartPositions(*ota, map.width(), map.height()).size());
    return described;
}

// Surveys one map into its three files; a map that fails leaves none of them. Its identity and its other
// copies are told whether or not its survey succeeds.
void surveyMap(prospectra::GameFiles &files, KernelFactory &kernels, const Catalogue &catalogue, const std::string &folder,
               int highest, const CollectedMap &collected, MapRecord &record) {
    try {
        record.identity = prospectra::identityOf(prospectra::readCopyFile(files, collected, false),
                                                 prospectra::readCopyFile(files, collected, true));
        record.otherCopies.clear();
        for (const prospectra::MapCopy &copy : collected.otherCopies)
            record.otherCopies.push_back(describeCopy(files, copy));
        const prospectra::Result<void> written = writeMapFiles(files, kernels, catalogue, folder, highest, record);
        if (!written)
            record.error = written.error().text().empty() ? "Unknown error" : written.error().text();
    } catch (const std::exception &error) {
        record.error = error.what();
        if (record.error.empty())
            record.error = "Unknown error";
    }
    if (!record.surveyed()) {
        removeFiles(folder, record.files());
        record.tga.clear(), record.png.clear(), record.thumbnail.clear();
        record.surveys.clear();
    }
}

std::optional<BatchState> readState(const std::string &folder) {
    std::ifstream in(inFolder(folder, kStateFileName), std::ios::binary);
    if (!in)
        return std::nullopt;
    return parseState(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// What this run does with each map of the collection.
struct Plan {
    std::vector<MapRecord> records;    // per map of the collection; number 0 for a new map not surveyed yet
    std::vector<MapRecord> fresh;      // per map: the record this run's survey starts from
    std::vector<size_t> work;          // the maps to survey, in collection order
    std::vector<std::vector<std::string>> oldFiles; // per map: the files an earlier run left
    std::vector<char> done;            // per map: surveyed (or failed) in this run
    std::vector<std::string> leftover; // files of maps no longer in the collection
    size_t unchanged = 0;              // maps whose files are whole and made from what they are made of now
    int nextNumber = 1;
    int highest() const { return nextNumber - 1; }
};

// Everything a map's files are made from, as one text: a change to any of it makes them again.
std::string inputsOf(const CollectedMap &map, const BatchState &state) {
    const auto file = [](const std::string &path, const FileStamp &stamp) {
        return jsonString(path) + " " + std::to_string(stamp.size) + " " + std::to_string(stamp.modified) + "\n";
    };
    std::string copies;
    // The other copies are told apart in the map's record: a change to one of them makes the record again.
    for (const prospectra::MapCopy &copy : map.otherCopies)
        copies += "copy " + file(copy.sourcePath, copy.stamp) +
                  (copy.otaPath.empty() ? std::string("no .ota\n") : file(copy.otaPath, copy.otaStamp));
    return inputsFingerprint(state.settings + "\n" + state.definitions + "\n" + file(map.sourcePath, map.stamp) +
                             (map.otaPath.empty() ? std::string("no .ota\n") : file(map.otaPath, map.otaStamp)) +
                             copies);
}

Plan planRun(const MapCollection &collection, const std::optional<BatchState> &previous, const BatchState &now,
             bool force, const std::string &folder) {
    Plan plan;
    std::map<std::string, const MapRecord *> before;
    if (previous) {
        plan.nextNumber = previous->nextNumber;
        for (const MapRecord &map : previous->maps)
            before.emplace(prospectra::lowerAsciiText(map.name), &map);
    }
    // Numbers first: every file name depends on the highest in use.
    std::vector<const MapRecord *> olds;
    std::vector<int> numbers;
    for (const CollectedMap &map : collection.maps) {
        const auto found = before.find(prospectra::lowerAsciiText(map.name));
        olds.push_back(found == before.end() ? nullptr : found->second);
        numbers.push_back(olds.back() ? olds.back()->number : plan.nextNumber++);
        if (found != before.end())
            before.erase(found);
    }
    for (size_t i = 0; i < collection.maps.size(); ++i) {
        const CollectedMap &map = collection.maps[i];
        const MapRecord *old = olds[i];
        MapRecord next;
        next.number = numbers[i];
        next.name = map.name;
        next.source = map.source;
        next.sourcePath = map.sourcePath;
        next.inputs = inputsOf(map, now);
        next.error = map.error;
        setMapFileNames(next, plan.highest());
        const bool whole = old && old->surveyed() && filesPresent(folder, *old);
        // A failure is never taken as the map's for good: a full disk or a locked file fails it as well.
        const bool unchanged = whole && !force && map.error.empty() && old->name == map.name &&
                               old->sourcePath == map.sourcePath && old->inputs == next.inputs &&
                               old->files() == next.files();
        // Until its survey is done, a map keeps what an earlier run left of it: whole files, or a failure.
        // Files made from what has changed stay listed, but the next run makes them again.
        MapRecord kept = old && (whole || !old->surveyed()) ? *old : MapRecord{};
        if (!unchanged)
            kept.inputs.clear();
        plan.records.push_back(std::move(kept));
        plan.oldFiles.push_back(old ? old->files() : std::vector<std::string>{});
        plan.done.push_back(false);
        plan.fresh.push_back(std::move(next));
        if (unchanged)
            ++plan.unchanged;
        else
            plan.work.push_back(i);
    }
    for (const auto &[name, map] : before)
        for (const std::string &file : map->files())
            plan.leftover.push_back(file);
    return plan;
}

bool writeOutputs(const std::string &folder, const std::vector<MapRecord> &listed,
                  const std::vector<std::pair<std::string, std::string>> &unreadable,
                  const std::vector<std::string> &idleArchives, const BatchState &state,
                  const std::vector<BatchSurvey> &surveys, int highest, std::ostream &err) {
    const std::pair<const char *, bool> written[] = {
        {"maps.json", replaceFile(inFolder(folder, "maps.json"), mapsJson(listed, unreadable, idleArchives))},
        {"index.html", writeGalleryPage(folder, listed, highest, surveys, collectionNotes(listed, unreadable, idleArchives))},
        {kStateFileName, replaceFile(inFolder(folder, kStateFileName), stateText(state))},
    };
    bool all = true;
    for (const auto &[name, ok] : written)
        if (!ok) {
            err << "prospectra-batch: cannot write " << inFolder(folder, name) << '\n';
            all = false;
        }
    return all;
}

// The searched archives that hold neither maps nor feature definitions.
std::vector<std::string> idleArchives(const MapCollection &collection, const CatalogueReport &report) {
    std::set<std::string> definitions;
    for (const std::string &path : report.archivesRead)
        definitions.insert(fs::path(path).filename().string());
    std::vector<std::string> idle;
    for (const std::string &archive : collection.archivesWithoutMaps)
        if (!definitions.count(archive))
            idle.push_back(archive);
    return idle;
}

// Archives whose maps could not be listed, and definition archives passed over, each once.
std::vector<std::pair<std::string, std::string>> unreadableArchives(const MapCollection &collection,
                                                                    const CatalogueReport &report) {
    std::vector<std::pair<std::string, std::string>> archives = collection.unreadableArchives;
    for (const auto &[path, error] : report.archivesPassedOver) {
        const std::string name = pathText(filePath(path).filename());
        if (std::none_of(archives.begin(), archives.end(), [&](const auto &archive) { return archive.first == name; }))
            archives.emplace_back(name, error);
    }
    return archives;
}

void runWorkers(const std::string &gameDirectory, const BatchOptions &options, const Catalogue &catalogue,
                const MapCollection &collection, Plan &plan, Progress &progress, const StopRequest &stop) {
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // The library is bound already: binding it again for this thread can fail only short of memory.
        prospectra::Result<prospectra::GameFiles> archives = archivesOf(gameDirectory);
        // Each map asks for several files; the worker's own archives stay open between them.
        if (archives)
            archives->keepArchivesOpen();
        KernelFactory kernels;
        for (size_t k = next++; k < plan.work.size() && !stop.requested(); k = next++) {
            MapRecord &record = plan.fresh[plan.work[k]];
            // A map whose name cannot be looked up has failed already.
            if (record.surveyed() && !catalogue.error.empty())
                record.error = catalogue.error;
            else if (record.surveyed() && !archives)
                record.error = archives.error().text();
            else if (record.surveyed())
                surveyMap(*archives, kernels, catalogue, options.outFolder, plan.highest(), collection.maps[plan.work[k]],
                          record);
            progress.mapDone(shownName(record.name), record.surveyed() ? record.tga : std::string());
            plan.records[plan.work[k]] = record;
            plan.done[plan.work[k]] = true;
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t jobs =
        std::min<size_t>(options.jobs > 0 ? size_t(options.jobs) : cores, std::max<size_t>(plan.work.size(), 1));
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
}

// The failures of this run at the end, then the summary; true when anything failed. A map not reached by a
// stopped run counts neither as surveyed nor as failed, whatever an earlier run left of it.
bool reportRun(const Plan &plan, const std::vector<std::pair<std::string, std::string>> &unreadable, bool stopped,
               std::ostream &out, std::ostream &err) {
    size_t surveyed = plan.unchanged, failed = 0;
    for (size_t i = 0; i < plan.records.size(); ++i) {
        if (!plan.done[i])
            continue;
        const MapRecord &record = plan.records[i];
        if (record.surveyed()) {
            ++surveyed;
            continue;
        }
        ++failed;
        err << "Failed: " << shownName(record.name) << ": " << record.error << '\n';
    }
    for (const auto &[archive, error] : unreadable)
        err << "Failed: archive " << archive << ": " << error << '\n';
    if (stopped)
        out << "Stopped: ";
    out << surveyed << " of " << plan.records.size() << " maps surveyed";
    if (failed)
        out << ", " << failed << " failed";
    if (!unreadable.empty())
        out << ", " << unreadable.size() << (unreadable.size() == 1 ? " archive" : " archives") << " unreadable";
    if (plan.unchanged > 0)
        out << "; " << plan.unchanged << " unchanged since the last run";
    out << '\n' << std::flush;
    return failed > 0 || !unreadable.empty();
}

// Files of the batch's own naming ("0007-Lava_Run.tga", ".png", "-small.png") that no listed map owns: left
// by a state that was lost or damaged, whose maps have since been numbered anew.
void removeUnownedFiles(const std::string &folder, const std::vector<MapRecord> &listed) {
    static const std::regex kOwnNaming("[0-9]{4,}-[A-Za-z0-9_-]*\\.(tga|png)");
    std::set<std::string> owned;
    for (const MapRecord &record : listed)
        for (const std::string &file : record.files())
            owned.insert(file);
    std::error_code code;
    std::vector<std::string> unowned;
    for (const ListedEntry &entry : listFolder(filePath(folder), code))
        if (std::regex_match(entry.name, kOwnNaming) && !owned.count(entry.name) && entry.type == ListedType::file)
            unowned.push_back(entry.name);
    removeFiles(folder, unowned);
}

// The output folder made if need be, and a file written into it and dropped: a folder that cannot take the
// maps' files ends the run before the first map. Empty when all is well, else what is wrong.
std::string outputFolderProblem(const std::string &folder) {
    if (const std::optional<std::string> problem = pathProblemHere(folder))
        return "cannot make the output folder " + folder + ": " + *problem;
    std::error_code code;
    fs::create_directories(filePath(folder), code);
    if (!fs::is_directory(filePath(folder), code)) {
        // The folder itself, or one it would be in, may be a file.
        for (fs::path path = filePath(folder).lexically_normal(); !path.empty() && path != path.root_path();
             path = path.parent_path()) {
            const fs::file_status status = fs::status(path, code);
            if (fs::exists(status) && !fs::is_directory(status))
                return "cannot make the output folder " + folder + ": " +
                       (path == filePath(folder).lexically_normal() ? std::string("a file of that name is in the way")
                                                                   : "the file " + pathText(path) + " is in the way");
            if (path == path.parent_path())
                break;
        }
        return "cannot make the output folder " + folder;
    }
    const std::string probe = inFolder(folder, ".prospectra-batch-probe");
    const prospectra::ReplacingFile file(probe);
    if (!file.isOpen())
        return "cannot write into the output folder " + folder + ": " + std::generic_category().message(errno);
    return {};
}

} // namespace

std::vector<BatchSurvey> frontEndSurveys() {
    std::vector<BatchSurvey> surveys;
    for (const prospectra::SurveyKindRow &kind : prospectra::kSurveyKinds)
        surveys.push_back(survey(kind));
    return surveys;
}

std::string surveySettings(const std::vector<BatchSurvey> &surveys) {
    std::string settings;
    for (const BatchSurvey &s : surveys) {
        char style[160];
        std::snprintf(style, sizeof style, " colour=%g,%g,%g alpha=%g beta=%g marker=%d text=%d",
                      s.style.markerColour.red, s.style.markerColour.green, s.style.markerColour.blue, s.style.alpha,
                      s.style.beta, int(s.style.markerSize), int(s.style.showText));
        // As drawn rather than as asked: colour without a palette is grey, and a palette found later, or
        // another one, changes the pictures.
        std::string terrain;
        if (const std::optional<Palette> &palette = s.style.terrainPalette) {
            std::string colours;
            for (const PaletteColour &c : palette->entries)
                colours += {char(c.red), char(c.green), char(c.blue)};
            terrain = " terrain=colour palette=" + inputsFingerprint(colours);
        }
        settings += s.filter.key + "=" + s.filter.value + " report=" + s.filter.report + style + terrain + ";";
    }
    return settings;
}

int runBatch(const BatchOptions &options, std::ostream &out, std::ostream &err, bool outIsTerminal) {
    const StopRequest stop;
    return runBatch(options, out, err, outIsTerminal, stop);
}

int runBatch(const BatchOptions &options, std::ostream &out, std::ostream &err, bool outIsTerminal,
             const StopRequest &stop) {
    prospectra::Result<prospectra::GameFiles> files = prospectra::GameFiles::bind();
    if (!files) {
        err << "prospectra-batch: " << files.error().text() << '\n';
        return kBatchUsage;
    }
    std::string gameDirectory = options.gameDirectory ? *options.gameDirectory : files->gameDirectory();
    std::error_code code;
    if (gameDirectory.empty() || !fs::is_directory(filePath(gameDirectory), code)) {
        err << "prospectra-batch: "
            << (gameDirectory.empty() ? std::string("no game directory found; give one with --game DIR")
                                      : "no game directory " + gameDirectory)
            << '\n';
        return kBatchUsage;
    }
    // One folder however it is written ("big", "./big", "/games/big/"): the state records the paths of the
    // maps' files, and a path written another way would count as another file.
    if (const fs::path canonical = fs::canonical(filePath(gameDirectory), code); !code)
        gameDirectory = pathText(canonical);
    files = archivesOf(gameDirectory);
    if (!files) {
        err << "prospectra-batch: " << files.error().text() << '\n';
        return kBatchUsage;
    }
    if (const std::string problem = outputFolderProblem(options.outFolder); !problem.empty()) {
        err << "prospectra-batch: " << problem << '\n';
        return kBatchUsage;
    }

    const MapCollection collection = prospectra::collectMaps(*files);
    Catalogue catalogue;
    if (options.colourTerrain) {
        const prospectra::Result<Palette> palette = loadPalette(*files);
        if (!palette)
            err << palette.error().text() << '\n';
        for (BatchSurvey &survey : catalogue.surveys)
            survey.style.terrainPalette = palette ? std::optional<Palette>(*palette) : std::nullopt;
    }
    if (!options.moveClasses.empty()) {
        const prospectra::Result<std::vector<MoveClass>> classes = loadMoveClasses(*files);
        if (!classes)
            err << classes.error().text() << '\n';
        std::set<std::string> asked;
        for (const std::string &name : options.moveClasses) {
            // A class named twice, in whatever case, counts once, where it was first named.
            if (!classes || !asked.insert(prospectra::lowerAsciiText(name)).second)
                continue;
            if (const MoveClass *found = findMoveClass(*classes, name))
                catalogue.moveClasses.push_back(*found);
            else
                err << "No movement class " << name << " in gamedata\\" << kMoveInfoName
                    << ": reach by land counts every land cell\n";
        }
    }
    loadCatalogue(*files, catalogue, err);
    // Every map would show 0 of everything; say why once, before the maps.
    if (catalogue.error.empty() && catalogue.report.archivesRead.empty())
        err << "prospectra-batch: warning: no feature definitions found in " << catalogueWhere(gameDirectory)
            << '\n'
            << std::flush;
    const std::optional<BatchState> previous = readState(options.outFolder);
    BatchState state;
    state.settings = surveySettings(catalogue.surveys);
    // Each class as found (its limits too), in order: another class, another order, or the same name with
    // other limits changes the figures by land.
    for (const MoveClass &c : catalogue.moveClasses)
        state.settings += "moveClass=" + c.name + " " + std::to_string(c.footprintX) + "x" +
                          std::to_string(c.footprintZ) + " slope=" + std::to_string(c.maxSlope) + "," +
                          std::to_string(c.maxWaterSlope) + " depth=" + std::to_string(c.minWaterDepth) + "," +
                          std::to_string(c.maxWaterDepth) + ";";
    state.definitions = definitionsStamp(catalogue.report);
    Plan plan = planRun(collection, previous, state, options.force, options.outFolder);
    removeFiles(options.outFolder, plan.leftover);

    const Progress::Mode mode =
        options.quiet ? Progress::Mode::Quiet : outIsTerminal ? Progress::Mode::Terminal : Progress::Mode::Lines;
    Progress progress(out, mode, plan.work.size());
    runWorkers(gameDirectory, options, catalogue, collection, plan, progress, stop);
    progress.finish();
    // A map surveyed again under other names, or failed, leaves nothing of its earlier files.
    for (size_t i = 0; i < plan.records.size(); ++i)
        if (plan.done[i]) {
            std::vector<std::string> stale = plan.oldFiles[i];
            std::erase_if(stale, [&](const std::string &name) {
                const std::vector<std::string> kept = plan.records[i].files();
                return std::find(kept.begin(), kept.end(), name) != kept.end();
            });
            removeFiles(options.outFolder, stale);
        }

    // Listed: every map whose files are whole, and every map that failed; a map not reached when the run
    // was stopped is listed as an earlier run left it, or not at all.
    std::vector<MapRecord> listed;
    for (MapRecord &record : plan.records)
        if (record.number != 0)
            listed.push_back(record);
    removeUnownedFiles(options.outFolder, listed);
    state.maps = listed;
    // Numbers given to new maps the run did not reach are given again next time, so that a stopped run
    // and the next one number the maps as one run would.
    state.nextNumber = previous ? previous->nextNumber : 1;
    for (const MapRecord &record : listed)
        state.nextNumber = std::max(state.nextNumber, record.number + 1);
    const auto unreadable = unreadableArchives(collection, catalogue.report);
    const bool written = writeOutputs(options.outFolder, listed, unreadable, idleArchives(collection, catalogue.report),
                                      state, catalogue.surveys, plan.highest(), err);

    const bool someFailed = reportRun(plan, unreadable, stop.requested(), out, err);
    if (stop.requested()) {
        out << "The next run goes on from there.\n" << std::flush;
        return kBatchStoppedBase + stop.signal();
    }
    return someFailed || !written ? kBatchSomeFailed : kBatchDone;
}

} // namespace prospectra
