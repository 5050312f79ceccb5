/*
 * Builds a fixed catalogue of map features, grouped into definition files that each belong to an
 * archive, and renders such a file as TDF text. Small helpers turn a name and a few values into a
 * definition with its text fields; the constructor combines hand-written files with generated
 * wrecks and world variants. Placement and load order read the same m_files but treat the archives
 * differently: the patch is left out of placement and comes last in the load order, and the
 * ignored archive is in neither.
 */
#include "tagen/FeatureCatalogue.h"

#include "tagen/Archives.h"

using namespace prospectra;

namespace prospectra {

namespace {

using Fields = std::vector<FeatureField>;

std::string number(int v) { return std::to_string(v); }

// No world means the feature fits everywhere, which the file text spells as all worlds. The last
// return covers a value outside the enumerators, so that there is a result on each path.
std::string worldName(std::optional<World> world)
{
    if (!world)
        return "all worlds";
    switch (*world) {
    case World::Green: return "green planet";
    case World::Arctic: return "arctic";
    case World::Desert: return "desert";
    case World::Tropical: return "tropical";
    }
    return "all worlds";
}

FeatureDefinition tree(const std::string &name, std::optional<World> world, const std::string &description,
                       int energy)
{
    return {name, FeatureKind::Tree, world, 1,
            Fields{{"world", worldName(world)}, {"description", description},
                   {"category", "trees"}, {"object", name}, {"footprintx", "1"}, {"footprintz", "1"},
                   {"height", "30"}, {"blocking", "1"}, {"hitdensity", "5"}, {"energy", number(energy)},
                   {"reclaimable", "1"}, {"flamable", "1"}, {"damage", "50"}, {"featuredead", name + "_dead"}}};
}

FeatureDefinition bush(const std::string &name, int energy)
{
    return {name, FeatureKind::Bush, std::nullopt, 1,
            Fields{{"world", "all worlds"}, {"description", "Bush"}, {"category", "bushes"}, {"object", name},
                   {"footprintx", "1"}, {"footprintz", "1"}, {"height", "10"}, {"blocking", "0"},
                   {"energy", number(energy)}, {"reclaimable", "1"}, {"flamable", "1"}}};
}

// Metal is passed as text so that fractions such as 45.5 reach the file unchanged. The footprint
// goes into both the struct, which placement uses to reserve cells, and the two text fields; they
// must agree.
FeatureDefinition rock(const std::string &name, std::optional<World> world, const std::string &description,
                       const std::string &metal, int footprint)
{
    return {name, FeatureKind::Rock, world, footprint,
            Fields{{"world", worldName(world)}, {"description", description}, {"category", "rocks"},
                   {"object", name}, {"footprintx", number(footprint)}, {"footprintz", number(footprint)},
                   {"height", "14"}, {"blocking", "1"}, {"hitdensity", "10"}, {"metal", metal},
                   {"energy", "0"}, {"reclaimable", "1"}, {"indestructible", "0"}}};
}

FeatureDefinition wreck(const std::string &name, const std::string &description, const std::string &metal)
{
    return {name, FeatureKind::Wreck, std::nullopt, 2,
            Fields{{"world", "all worlds"}, {"description", description}, {"category", "arm_corpses"},
                   {"object", name}, {"footprintx", "2"}, {"footprintz", "2"}, {"height", "20"},
                   {"blocking", "1"}, {"hitdensity", "100"}, {"metal", metal}, {"damage", "1200"},
                   {"reclaimable", "1"}, {"featurereclamate", "SMUDGE01"}, {"seqnamereclamate", "TREE1RECLAMATE"}}};
}

FeatureDefinition deposit(const std::string &name, int metal)
{
    return {name, FeatureKind::MetalDeposit, std::nullopt, 1,
            Fields{{"world", "all worlds"}, {"description", "Metal Deposit"}, {"category", "metal"},
                   {"object", name}, {"footprintx", "1"}, {"footprintz", "1"}, {"height", "0"},
                   {"blocking", "0"}, {"indestructible", "1"}, {"metal", number(metal)}, {"reclaimable", "0"}}};
}

FeatureDefinition vent(const std::string &name)
{
    // Indestructible without metal: the metal patch survey matches it with weight 0, so no marker.
    return {name, FeatureKind::SteamVent, std::nullopt, 1,
            Fields{{"world", "all worlds"}, {"description", "Steam Vent"}, {"category", "steamvents"},
                   {"object", name}, {"footprintx", "1"}, {"footprintz", "1"}, {"height", "0"},
                   {"blocking", "0"}, {"geothermal", "1"}, {"indestructible", "1"}}};
}

FeatureDefinition decoration(const std::string &name, std::optional<World> world, const std::string &description,
                             const std::string &category)
{
    return {name, FeatureKind::Decoration, world, 1,
            Fields{{"world", worldName(world)}, {"description", description}, {"category", category},
                   {"object", name}, {"footprintx", "1"}, {"footprintz", "1"}, {"height", "4"},
                   {"blocking", "0"}, {"hitdensity", "0"}}};
}


// A stable number from a name, so generated weights do not depend on the order of generation.
uint32_t nameNumber(const std::string &name)
{
    // This is 32-bit FNV-1a: xor with a byte, then multiply by the prime. The unsigned type makes
    // the overflow wrap, and reading the characters as unsigned char keeps bytes above 127 from
    // being sign-extended, so the result does not vary with the platform.
    uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h;
}

// Overwrites the value wherever the key occurs and adds nothing when it is absent, so a misspelt
// key leaves the definition as it was. The struct's own footprint and world are not touched.
void setField(FeatureDefinition &def, const std::string &key, const std::string &value)
{
    for (auto &f : def.fields)
        if (f.key == key)
            f.value = value;
}

// The wrecks and heaps of one side's units, as the game ships one file per group of units.
DefinitionFile corpseFile(const std::string &archive, const std::string &side, const std::string &group,
                          const std::vector<std::string> &units, bool crlf)
{
    DefinitionFile file{archive, "features\\corpses\\" + side + "_" + group + ".tdf", crlf, {}};
    for (const auto &unit : units) {
        const uint32_t n = nameNumber(side + unit);
        const int metal = 30 + int(n % 120);
        // Integer half of the wreck's metal, with .5 appended when n divides by 3, whether the
        // metal is odd or even. With n = 121 the wreck has 31 and the heap 15; with n = 126 they
        // have 36 and 18.5.
        const std::string half = n % 3 ? std::to_string(metal / 2) : std::to_string(metal / 2) + ".5";
        file.definitions.push_back(wreck(side + unit + "_dead", "Wreckage", std::to_string(metal)));
        FeatureDefinition heap = wreck(side + unit + "_heap", "Heap of Debris", half);
        // The heap covers one cell instead of the wreck's four. The struct and the text fields are
        // changed together, since put reserves cells by the struct while the rendered file shows
        // the fields.
        heap.footprint = 1;
        setField(heap, "footprintx", "1");
        setField(heap, "footprintz", "1");
        setField(heap, "category", side + "_heaps");
        file.definitions.push_back(heap);
    }
    return file;
}

// The many variants of trees, rocks and ornaments that each world's folder holds.
DefinitionFile worldFile(const std::string &archive, World world, const std::string &folder, const std::string &stem,
                         bool crlf)
{
    // The stem names both the file and the definitions: Green in the folder green planet gives
    // Greens.tdf with Green1Tree, Green1Rock and Green1Ornament. Stems must differ between worlds,
    // or names would repeat.
    DefinitionFile file{archive, "features\\" + folder + "\\" + stem + "s.tdf", crlf, {}};
    const auto w = std::optional<World>(world);
    for (int i = 1; i <= 16; ++i) {
        const std::string name = stem + std::to_string(i);
        const uint32_t n = nameNumber(name);
        file.definitions.push_back(tree(name + "Tree", w, "Tree", 15 + int(n % 40)));
        // Rocks stop at variant 8 and ornaments at 6, so a world file holds 16 trees, 8 rocks and
        // 6 ornaments, 30 definitions in all.
        if (i <= 8)
            file.definitions.push_back(rock(name + "Rock", w, "Rock", std::to_string(5 + n % 20), 1));
        if (i <= 6)
            file.definitions.push_back(decoration(name + "Ornament", w, "Ornament", "ornaments"));
    }
    return file;
}

} // namespace

// If a key occurs twice the later one wins, because the loop runs on after a match. An absent key
// gives an empty optional, which differs from a key with an empty value.
std::optional<std::string> FeatureDefinition::field(const std::string &key) const
{
    std::optional<std::string> found;
    for (const auto &f : fields)
        if (f.key == key)
            found = f.value;
    return found;
}

// The order of files and of definitions inside them matters: placeable returns them in this order
// and the placer picks by index, so inserting or moving an entry outside the patch and ignored
// archives can change the maps that a given seed produces.
FeatureCatalogue::FeatureCatalogue()
{
    const auto green = std::optional<World>(World::Green);
    const auto arctic = std::optional<World>(World::Arctic);
    const auto desert = std::optional<World>(World::Desert);
    const auto tropical = std::optional<World>(World::Tropical);
    const auto any = std::optional<World>();
    // Names may repeat across files. The patch relies on it to redefine Rock3 from 15 to 25 metal
    // and MetalDeposit2 from 22 to 26, and armpw_dead stands both here and in the generated kbots
    // file.
    m_files = {
        {baseArchive, "features\\all worlds\\rocks.tdf", true,
         {rock("Rock1", any, "Rock", "8", 1), rock("Rock2", any, "Rock", "12", 1), rock("Rock3", any, "Rock", "15", 1),
          rock("Rock4", any, "Small Rock", "6", 1), rock("BigRock1", any, "Big Rock", "45.5", 2),
          rock("BigRock2", any, "Big Rock", "60", 2)}},
        {baseArchive, "features\\all worlds\\metal.tdf", true,
         {deposit("MetalDeposit1", 16), deposit("MetalDeposit2", 22), deposit("MetalDeposit3", 30)}},
        {baseArchive, "features\\all worlds\\vents.tdf", false, {vent("GeoVent"), vent("GeoVent2")}},
        {baseArchive, "features\\all worlds\\decor.tdf", true,
         {decoration("Crater1", any, "Crater", "craters"), decoration("Crater2", any, "Crater", "craters"),
          decoration("Bones1", any, "Dragon's Bones", "bones"), bush("Bush1", 8), bush("Bush2", 12)}},
        {baseArchive, "features\\green planet\\trees.tdf", true,
         {tree("Tree1", green, "Tree", 20), tree("Tree2", green, "Tree", 35), tree("Tree3", green, "Oak Tree", 50),
          tree("Tree4", green, "Tree", 28), decoration("TreeStump", green, "Tree Stump", "stumps")}},
        {corpseArchive, "features\\corpses\\arm.tdf", true,
         {wreck("armstump_dead", "Stumpy Wreckage", "96"), wreck("armpw_dead", "Peewee Wreckage", "38.8"),
          wreck("armcom_dead", "Commander Wreckage", "160")}},
        {corpseArchive, "features\\corpses\\core.tdf", false,
         {wreck("corraid_dead", "Raider Wreckage", "110"), wreck("corak_dead", "AK Wreckage", "35")}},
        {coreContingency, "features\\arctic\\arctic.tdf", true,
         {tree("SnowPine1", arctic, "Snowy Pine", 24), tree("SnowPine2", arctic, "Snowy Pine", 40),
          rock("IceRock1", arctic, "Ice Rock", "10", 1), rock("IceRock2", arctic, "Ice Rock", "18", 1),
          decoration("IceSpire", arctic, "Ice Spire", "spires")}},
        {worldsArchive, "features\\desert\\desert.tdf", false,
         {tree("Cactus1", desert, "Cactus", 10), tree("Cactus2", desert, "Tall Cactus", 16),
          rock("DesertRock1", desert, "Sandstone", "14", 1), decoration("Skeleton1", desert, "Skeleton", "bones")}},
        {worldsArchive, "features\\all worlds\\ruins.tdf", true,
         {rock("AncientRuin", any, "Ancient Ruin", "30", 1), decoration("StoneHead", any, "Stone Head", "statues")}},
        {tropicalArchive, "features\\tropical\\palms.tdf", true,
         {tree("Palm1", tropical, "Palm Tree", 30), tree("Palm2", tropical, "Palm Tree", 45),
          rock("CoralRock", tropical, "Coral", "18", 1)}},
        // The patch: a changed weight, a changed deposit, and a statue that became reclaimable.
        {patchArchive, "features\\all worlds\\rev31.tdf", true,
         {rock("Rock3", any, "Rock", "25", 1), deposit("MetalDeposit2", 26), tree("Tree2", green, "Tree", 42),
          rock("StoneHead", any, "Stone Head", "35", 1)}},
        // Definitions that would show if the catalogue read this archive: markers on craters and bones.
        {ignoredArchive, "features\\all worlds\\cheats.tdf", true,
         {rock("Crater1", any, "Crater", "999", 1), vent("Bones1"), deposit("TreeStump", 500),
          tree("Skeleton1", any, "Skeleton", 900)}},
    };
    // The bulk of a real catalogue: every unit leaves a wreck and a heap, every world has many variants.
    const std::vector<std::string> kbots{"pw", "ham", "jeth", "rock", "warrior", "zeus", "fido", "ck", "sniper"};
    const std::vector<std::string> vehicles{"flash", "stump", "bull", "mart", "jam", "cv", "mlv", "art", "yeti"};
    const std::vector<std::string> ships{"pt", "roy", "sub", "carry", "bats", "ship", "cs", "hp"};
    m_files.push_back(corpseFile(corpseArchive, "arm", "kbots", kbots, true));
    m_files.push_back(corpseFile(corpseArchive, "arm", "vehicles", vehicles, false));
    m_files.push_back(corpseFile(corpseArchive, "core", "kbots", kbots, true));
    m_files.push_back(corpseFile(corpseArchive, "core", "vehicles", vehicles, true));
    m_files.push_back(corpseFile(storedArchive, "arm", "ships", ships, true));
    m_files.push_back(corpseFile(storedArchive, "core", "ships", ships, false));
    m_files.push_back(corpseFile(coreContingency, "cc", "units", {"necro", "fark", "maverick", "pyro", "can", "sumo"}, true));
    m_files.push_back(worldFile(baseArchive, World::Green, "green planet", "Green", true));
    m_files.push_back(worldFile(coreContingency, World::Arctic, "arctic", "Frost", true));
    m_files.push_back(worldFile(worldsArchive, World::Desert, "desert", "Dune", false));
    m_files.push_back(worldFile(tropicalArchive, World::Tropical, "tropical", "Jungle", true));
}

// The pointers lead into m_files, so they hold only while the catalogue lives and its files stay
// unchanged. A definition without a world matches whichever world is asked for. A name defined in
// two files is returned twice and is then twice as likely to be picked.
std::vector<const FeatureDefinition *> FeatureCatalogue::placeable(FeatureKind kind, World world) const
{
    std::vector<const FeatureDefinition *> result;
    for (const auto &file : m_files) {
        // Placement goes by the definitions before the patch: StoneHead is still a decoration
        // here, though the patch makes it a rock.
        if (file.archive == std::string(patchArchive) || file.archive == std::string(ignoredArchive))
            continue;
        for (const auto &def : file.definitions)
            if (def.kind == kind && (!def.world || *def.world == world))
                result.push_back(&def);
    }
    return result;
}

// Copies the definitions with the patch last, so that a reader who lets later entries replace
// earlier ones ends with the patched values. Duplicates stay in the list: MetalDeposit2 appears
// with 22 first and with 26 after it.
std::vector<FeatureDefinition> FeatureCatalogue::loadOrder() const
{
    std::vector<FeatureDefinition> result;
    for (const auto &file : m_files)
        if (file.archive != std::string(patchArchive) && file.archive != std::string(ignoredArchive))
            result.insert(result.end(), file.definitions.begin(), file.definitions.end());
    // A second pass is needed because the patch file sits in the middle of m_files, ahead of the
    // generated files.
    for (const auto &file : m_files)
        if (file.archive == std::string(patchArchive))
            result.insert(result.end(), file.definitions.begin(), file.definitions.end());
    return result;
}

// Random comes by value, so the draws made here do not advance the caller's generator, and the
// same file with the same generator state gives the same text.
std::string renderDefinitionFile(const DefinitionFile &file, Random random)
{
    const std::string eol = file.crlf ? "\r\n" : "\n";
    // Takes the text after the last backslash, so the file for rocks opens with a comment naming
    // rocks.tdf. A path without a backslash is used whole, because npos + 1 wraps to 0.
    std::string text = "// " + file.path.substr(file.path.rfind('\\') + 1) + eol;
    for (const auto &def : file.definitions) {
        if (random.chance(0.25))
            text += "// " + def.name + eol;
        text += "[" + def.name + "]" + eol + "\t{" + eol;
        for (const auto &f : def.fields) {
            text += "\t" + f.key + "=" + f.value;
            // Hand-written files now and then lack a semicolon at the end of a line.
            if (!random.chance(0.06))
                text += ";";
            // This note goes after the place of the semicolon, so a line may have the note and no
            // semicolon, and a reader then has to end the value at the comment.
            if (random.chance(0.04))
                text += " // checked";
            text += eol;
        }
        text += "\t}" + eol;
    }
    return text;
}

} // namespace prospectra
