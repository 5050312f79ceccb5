#ifndef TAGEN_FEATURECATALOGUE_H
#define TAGEN_FEATURECATALOGUE_H

#include "tagen/MapPlan.h"
#include "tagen/Random.h"

#include <optional>
#include <string>
#include <vector>

namespace prospectra {

enum class FeatureKind { Tree, Bush, Rock, Wreck, MetalDeposit, SteamVent, Decoration };

struct FeatureField {
    std::string key;
    std::string value; // as written in the file: a word, a number or several words
};

struct FeatureDefinition {
    std::string name;
    FeatureKind kind = FeatureKind::Decoration;
    std::optional<World> world; // none: placed on every world
    int footprint = 1;          // cells along each side
    std::vector<FeatureField> fields;

    std::optional<std::string> field(const std::string &key) const;
};

// One definition file inside one archive.
struct DefinitionFile {
    std::string archive; // archive file name in the game directory
    std::string path;    // inner path, backslashes
    bool crlf = true;
    std::vector<FeatureDefinition> definitions;
};

// Every feature definition of the installation, grouped into files and archives as the game groups them.
class FeatureCatalogue {
public:
    FeatureCatalogue();

    const std::vector<DefinitionFile> &files() const { return m_files; }
    // The definitions the placement draws from: those of the game's own archives (not the patch and not
    // the ignored archive), of one kind, usable on the world.
    std::vector<const FeatureDefinition *> placeable(FeatureKind kind, World world) const;
    // The definitions in the order the console program reads them: the game's archives, then the patch;
    // the ignored archive's are left out.
    std::vector<FeatureDefinition> loadOrder() const;

private:
    std::vector<DefinitionFile> m_files;
};

// The TDF text of a file, in the game's style: tabs, braces on their own lines, the odd comment and the odd
// forgotten semicolon (the random stream decides where).
std::string renderDefinitionFile(const DefinitionFile &file, Random random);

} // namespace prospectra

#endif
