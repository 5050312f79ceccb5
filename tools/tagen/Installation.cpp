#include "tagen/Installation.h"

#include "tagen/ArchivePacker.h"
#include "tagen/Archives.h"
#include "tagen/HeightField.h"
#include "tagen/DemoMapFile.h"
#include "tagen/TileSet.h"

#include "hpiutil/hpiutil.h"

#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

using namespace prospectra;

namespace prospectra {

namespace {

// Streams of randomness are forked by name, so a map looks the same whatever other maps are made.
uint64_t nameHash(const std::string &name)
{
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : name)
        h = (h ^ c) * 0x100000001B3ull;
    return h;
}

constexpr const char *revisedMap = "Frost Bite"; // also present, revised, as a loose file

std::vector<uint8_t> bytesOf(const std::string &text) { return {text.begin(), text.end()}; }

// The game's own archives hold files made on Windows; the community's maps come with either line end.
std::string lineEndOf(const std::string &container)
{
    for (const char *own : {baseArchive, corpseArchive, storedArchive, coreContingency, worldsArchive})
        if (container == own)
            return "\r\n";
    return "\n";
}

void writeFile(const std::filesystem::path &path, const std::vector<uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error(path.string() + ": cannot write the file");
}

class Builder {
public:
    explicit Builder(const InstallOptions &options) : m_options(options), m_random(options.seed) {}

    Installation run()
    {
        prepareFolder();
        // The game keeps its palette in its first archive; the tile graphics are indices into it.
        archive(baseArchive).add("palettes\\PALETTE.PAL", demoPalette());
        // Its movement classes too, so that a survey by class has classes to choose from.
        archive(baseArchive).add("gamedata\\moveinfo.tdf", bytesOf(demoMoveInfo(lineEndOf(baseArchive))));
        addDefinitions();
        for (const auto &plan : demoMaps(m_options.small))
            addMap(plan);
        for (const auto &[name, archive] : m_archives)
            archive->write();
        m_result.definitions = m_catalogue.loadOrder();
        return m_result;
    }

private:
    void prepareFolder()
    {
        const auto &folder = m_options.folder;
        if (std::filesystem::exists(folder) && !std::filesystem::is_empty(folder))
            throw std::runtime_error(folder.string() + ": the folder is not empty");
        std::filesystem::create_directories(folder / looseMaps);
        // Every archive of the installation exists, whatever it ends up holding.
        archive(baseArchive, HPI_METHOD_LZ77, 0x7D);
        for (const char *name : {corpseArchive, packArchive, tropicalArchive, coreContingency, worldsArchive,
                                 patchArchive, ignoredArchive, outsideArchiveB, outsideArchive})
            archive(name, HPI_METHOD_ZLIB, 0);
        archive(storedArchive, HPI_METHOD_STORED, 0);
    }

    ArchivePacker &archive(const std::string &name, int method = HPI_METHOD_ZLIB, int key = 0)
    {
        auto it = m_archives.find(name);
        if (it == m_archives.end())
            it = m_archives.emplace(name, std::make_unique<ArchivePacker>(m_options.folder / name, method, key)).first;
        return *it->second;
    }

    void addDefinitions()
    {
        for (const auto &file : m_catalogue.files())
            archive(file.archive).add(file.path, bytesOf(renderDefinitionFile(file, m_random.fork(nameHash(file.path)))));
    }

    void addMap(const MapPlan &plan)
    {
        const Random random = m_random.fork(nameHash(plan.name));
        const HeightField terrain(plan, random.fork(1));
        FeaturePlacer placer(terrain, m_catalogue, plan.world, random.fork(2));
        InstalledMap map{plan, plan.width, plan.height, placer.place(plan.starts), false, demoFacts(plan),
                         spreadStarts(terrain, placer.startAreas(), placer.deposits())};
        const auto tnt = writeTnt(terrain, map.features, random.fork(3).next());
        const auto ota = bytesOf(writeOta(plan, map.facts, map.starts, lineEndOf(plan.container)));
        if (plan.container == looseMaps) {
            writeFile(m_options.folder / looseMaps / (plan.name + ".tnt"), tnt);
            writeFile(m_options.folder / looseMaps / (plan.name + ".ota"), ota);
        } else {
            archive(plan.container).add("maps\\" + plan.name + ".tnt", tnt);
            archive(plan.container).add("maps\\" + plan.name + ".ota", ota);
        }
        m_result.maps.push_back(std::move(map));
        if (plan.name == revisedMap)
            addRevision(plan, terrain, random, m_result.maps.size() - 1);
    }

    // A map maker's later edition of a map, shipped as a loose file: same ground, features placed anew.
    void addRevision(const MapPlan &plan, const HeightField &terrain, const Random &random, size_t archived)
    {
        FeaturePlacer placer(terrain, m_catalogue, plan.world, random.fork(4));
        MapPlan loosePlan = plan;
        loosePlan.container = looseMaps;
        InstalledMap revision{loosePlan, plan.width, plan.height, placer.place(plan.starts + 1), false,
                              demoFacts(loosePlan), spreadStarts(terrain, placer.startAreas(), placer.deposits())};
        revision.facts.description += " Revised for one more player.";
        writeFile(m_options.folder / looseMaps / (plan.name + ".tnt"),
                  writeTnt(terrain, revision.features, random.fork(3).next()));
        writeFile(m_options.folder / looseMaps / (plan.name + ".ota"),
                  bytesOf(writeOta(loosePlan, revision.facts, revision.starts, lineEndOf(looseMaps))));
        m_result.maps[archived].shadowed = true;
        m_result.maps.push_back(std::move(revision));
    }

    const InstallOptions &m_options;
    Random m_random;
    FeatureCatalogue m_catalogue;
    std::map<std::string, std::unique_ptr<ArchivePacker>> m_archives;
    Installation m_result;
};

} // namespace

std::vector<MapPlan> demoMaps(bool small)
{
    if (small)
        return {
            {revisedMap, 64, 64, World::Arctic, 0.25, 1, 2, packArchive},
            {"Lake Shore", 64, 64, World::Green, 0.45, 1, 2, corpseArchive},
            {"Twin Plateaus", 64, 64, World::Green, 0.15, 2, 2, baseArchive},
            {"Ice Field", 64, 64, World::Arctic, 0.2, 1, 2, storedArchive},
            {"Hunter's Ridge", 64, 64, World::Tropical, 0.3, 1, 2, tropicalArchive},
            {"Tamec Crossing", 64, 64, World::Green, 0.2, 1, 2, outsideArchiveB},
            {"Tamec Islands", 64, 64, World::Tropical, 0.55, 0, 2, outsideArchive},
        };
    return {
        {"Lake Shore", 128, 128, World::Green, 0.45, 1, 2, corpseArchive},
        {"Red Canyon", 256, 256, World::Desert, 0.05, 4, 4, corpseArchive},
        {"Hunter's Ridge", 192, 192, World::Tropical, 0.3, 2, 4, tropicalArchive, Landform::Escarpment},
        {"Twin Plateaus", 128, 96, World::Green, 0.15, 2, 2, baseArchive},
        {"Ice Field", 160, 160, World::Arctic, 0.2, 2, 4, storedArchive},
        {"Great Divide", 1024, 1024, World::Green, 0.35, 8, 10, coreContingency, Landform::Channel},
        {"Archipelago", 512, 512, World::Tropical, 0.6, 3, 8, worldsArchive},
        {"Dune Sea", 384, 256, World::Desert, 0.0, 3, 6, packArchive},
        {revisedMap, 96, 96, World::Arctic, 0.25, 1, 2, packArchive},
        {"Tamec Crossing", 256, 256, World::Green, 0.2, 3, 4, outsideArchiveB},
        {"Tamec Islands", 128, 128, World::Tropical, 0.55, 0, 2, outsideArchive, Landform::Islands},
        {"Proving Ground", 64, 64, World::Desert, 0.1, 1, 2, looseMaps},
    };
}

std::string demoMoveInfo(const std::string &lineEnd)
{
    // A walker that climbs what the escarpment asks and wades a little; a heavy tracked unit that takes
    // neither the escarpment nor steep hills; a hovercraft that crosses any sea but climbs little more than
    // the heavy one. A missing key is the game's default: no water depth limit for the hovercraft.
    struct MoveClass {
        const char *name;
        int footprint;
        std::vector<std::pair<const char *, int>> limits;
    };
    static const MoveClass classes[] = {
        {"KBOTDEMO1", 1, {{"MaxWaterDepth", 10}, {"MaxSlope", 40}}},
        // Its water slope as low as its land slope: where the escarpment runs under the sea, a shallow-water
        // crossing would otherwise let it round the step.
        {"TANKHEAVY3", 3,
         {{"MaxWaterDepth", 20}, {"MaxSlope", HeightField::escarpmentStep / 2},
          {"MaxWaterSlope", HeightField::escarpmentStep / 2}}},
        {"HOVERDEMO3", 3, {{"MaxSlope", 16}, {"MaxWaterSlope", 255}}},
    };
    std::string text;
    for (size_t i = 0; i < std::size(classes); ++i) {
        const MoveClass &c = classes[i];
        text += "[CLASS" + std::to_string(i) + "]" + lineEnd + "{" + lineEnd;
        text += "  Name = " + std::string(c.name) + ";" + lineEnd;
        text += "  FootprintX = " + std::to_string(c.footprint) + ";" + lineEnd;
        text += "  FootprintZ = " + std::to_string(c.footprint) + ";" + lineEnd;
        for (const auto &[key, value] : c.limits)
            text += "  " + std::string(key) + " = " + std::to_string(value) + ";" + lineEnd;
        text += "}" + lineEnd;
    }
    return text;
}

OtaFacts demoFacts(const MapPlan &plan)
{
    // Worlds, winds and tides as map makers choose them: wind for the open and high maps, tides where the
    // sea is large, acid and lava seas that hurt, and the game's usual 112 for gravity on most.
    struct Entry {
        const char *name;
        OtaFacts facts;
    };
    static const Entry entries[] = {
        {"Lake Shore", {"A lake between two wooded shores, trees to reclaim along the water.", "Green Planet",
                        18, 20, 800, 2200, 112, false, 0, 250}},
        {"Red Canyon", {"Dry canyons around four plateaus, metal in the ravines.", "Desert", 4, 30, 1500, 3500,
                        125, false, 0, 200}},
        {"Hunter's Ridge", {"Jungle ridges with the wrecks of an old battle in the valleys.", "Lush", 20, 22,
                            400, 1600, 100, false, 0, 300}},
        {"Twin Plateaus", {"Two plateaus face each other across a windy valley.", "Green Planet", 10, 20, 2000,
                           4000, 112, false, 0, 250}},
        {"Ice Field", {"Frozen flats with steam vents under the ice.", "Ice", 15, 12, 2500, 5000, 90, false, 0,
                       250}},
        {"Great Divide", {"A continent split by a long sea, ten players.", "Green Planet", 25, 20, 1000, 3000,
                          112, false, 0, 500}},
        {"Archipelago", {"Islands in a warm sea, build ships or hovercraft early.", "Archipelago", 30, 20, 500,
                         2500, 112, false, 0, 400}},
        {"Dune Sea", {"Sand to the horizon, no water, strong wind.", "Desert", 0, 35, 2500, 5000, 130, false, 0,
                      300}},
        {"Frost Bite", {"A small frozen island for a quick duel.", "Ice", 12, 10, 1800, 3000, 112, false, 0,
                        150}},
        {"Tamec Crossing", {"River fords between four bases.", "Green Planet", 14, 20, 1200, 2600, 105, false, 0,
                            250}},
        {"Tamec Islands", {"Two islands in an acid sea.", "Acid", 22, 20, 0, 1000, 112, false, 10, 200}},
        {"Proving Ground", {"A small test range among pools of lava.", "Lava", 0, 25, 0, 500, 150, true, 40,
                            100}},
    };
    for (const Entry &entry : entries)
        if (plan.name == entry.name)
            return entry.facts;
    return {"A generated map.", "Green Planet", 10, 20, 1000, 2000, 112, false, 0, 250};
}

Installation generateInstallation(const InstallOptions &options) { return Builder(options).run(); }

} // namespace prospectra
