#include "tagen/Installation.h"

#include "tagen/ArchivePacker.h"
#include "tagen/Archives.h"
#include "tagen/HeightField.h"
#include "tagen/TntWriter.h"

#include "hpiutil/hpiutil.h"

#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

namespace tagen {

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

// The mission description that the game keeps beside each map.
std::string missionText(const MapPlan &plan)
{
    return "[GlobalHeader]\r\n\t{\r\n\tmissionname=" + plan.name + ";\r\n\tplanet=" +
           (plan.world == World::Arctic ? "Arctic" : plan.world == World::Desert ? "Desert" : plan.world == World::Tropical ? "Tropical" : "Green") +
           ";\r\n\tnumplayers=2, " + std::to_string(plan.starts) + ";\r\n\tsize=" + std::to_string(plan.width / 32) +
           " x " + std::to_string(plan.height / 32) + ";\r\n\t}\r\n";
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
        InstalledMap map{plan, plan.width, plan.height, placer.place(plan.starts), false};
        const std::string file = plan.name + ".tnt";
        if (plan.container == looseMaps) {
            writeFile(m_options.folder / looseMaps / file, writeTnt(terrain, map.features, random.fork(3).next()));
        } else {
            archive(plan.container).add("maps\\" + file, writeTnt(terrain, map.features, random.fork(3).next()));
            archive(plan.container).add("maps\\" + plan.name + ".ota", bytesOf(missionText(plan)));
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
        InstalledMap revision{loosePlan, plan.width, plan.height, placer.place(plan.starts + 1), false};
        writeFile(m_options.folder / looseMaps / (plan.name + ".tnt"),
                  writeTnt(terrain, revision.features, random.fork(3).next()));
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
        {"Hunter's Ridge", 192, 192, World::Tropical, 0.3, 2, 4, tropicalArchive},
        {"Twin Plateaus", 128, 96, World::Green, 0.15, 2, 2, baseArchive},
        {"Ice Field", 160, 160, World::Arctic, 0.2, 2, 4, storedArchive},
        {"Great Divide", 1024, 1024, World::Green, 0.35, 8, 10, coreContingency},
        {"Archipelago", 512, 512, World::Tropical, 0.6, 3, 8, worldsArchive},
        {"Dune Sea", 384, 256, World::Desert, 0.0, 3, 6, packArchive},
        {revisedMap, 96, 96, World::Arctic, 0.25, 1, 2, packArchive},
        {"Tamec Crossing", 256, 256, World::Green, 0.2, 3, 4, outsideArchiveB},
        {"Tamec Islands", 128, 128, World::Tropical, 0.55, 0, 2, outsideArchive},
        {"Proving Ground", 64, 64, World::Desert, 0.1, 1, 2, looseMaps},
    };
}

Installation generateInstallation(const InstallOptions &options) { return Builder(options).run(); }

} // namespace tagen
