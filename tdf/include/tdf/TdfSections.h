#pragma once
// Definition-file text read as nested sections of fields, for the files that hold one thing per section
// and several fields of interest in each: a map's .ota, the game's movement classes. (Feature definitions,
// read by the thousand, go through TDFParser and its filter instead.)
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace prospectra {

struct TdfSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<TdfSection> children;

    // The first child section of the name, without regard to case.
    const TdfSection *child(std::string_view wanted) const;
    // The first field of the name, without regard to case; a later one of the same name is a slip of
    // whoever wrote the file.
    std::optional<std::string> field(std::string_view wanted) const;
};

// The whole text as the children of one unnamed section. A field's value is the text from its first token
// to its last, up to the ";" that the scanner supplies at a line's end when the file forgot it; a value may
// hold what scans as a section name ("missionname=[V] Burnt Island;"). None for a text that breaks the
// grammar or nests sections more than 16 deep.
std::optional<TdfSection> readTdfSections(std::string_view text);

// The first section of the name at any depth below `in`, depth first; null when there is none.
const TdfSection *findTdfSection(const TdfSection &in, std::string_view wanted);

} // namespace prospectra
