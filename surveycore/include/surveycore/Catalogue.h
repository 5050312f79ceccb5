#pragma once
// Loading the feature catalogue: every definition file under "features" in every archive of the game
// directory, parsed into the feature database under the filter. Archives are taken pattern by pattern
// ("*.ufo", "*.hpi", "*.ccx", "*.gpf", then "rev31.gp3" alone), so definitions of later archives replace
// earlier ones. Loose files play no part. Fails when an archive cannot be opened, a file cannot be read or a
// file fails to parse; the load ends there.
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/Result.h"
#include "gamefiles/GameFiles.h"
#include "tdf/FeatureDatabase.h"
#include "tdf/FeatureFilter.h"

namespace prospectra {

// One filter and the database that receives what it keeps.
struct CatalogueSelection {
    FeatureFilter &filter;
    FeatureDatabase &database;
};

// What the walk meets on its way, told as it happens so that a program can show each in its place among
// its own lines.
struct CatalogueNote {
    enum class Kind {
        ArchiveExamined,   // text: the archive as shown (game directory, "\\", name)
        FileLoading,       // text: the definition file's path in the archive
        SemicolonSupplied, // the lexer supplied a forgotten ";" at a line's end; no text
        SyntaxError,       // text: the parser's line, before the walk fails with the file's "Parse failure"
    };
    Kind kind;
    std::string text;
};
using CatalogueNotes = std::function<void(const CatalogueNote &)>;

// One walk of the archives for all selections: each file is read once and parsed once per selection, in
// the order given, so every selection ends as a load of its own would leave it.
prospectra::Result<void> loadFeatureCatalogue(prospectra::GameFiles &files, std::span<const CatalogueSelection> selections,
                                              const CatalogueNotes &notes = {});

// What a walk that goes past damaged archives met: the archives that gave definitions, and those passed
// over with their error (native paths).
struct CatalogueReport {
    std::vector<std::string> archivesRead;
    std::vector<std::pair<std::string, std::string>> archivesPassedOver;
};

// The walk above, except that an archive that fails (cannot be opened, a file unreadable or unparsable) is
// recorded in the report and the walk goes on with the next archive; what that archive gave before its
// error stays in the databases. Fails only when memory runs out.
prospectra::Result<void> loadFeatureCatalogue(prospectra::GameFiles &files, std::span<const CatalogueSelection> selections,
                                              CatalogueReport &report, const CatalogueNotes &notes = {});

prospectra::Result<void> loadFeatureCatalogue(prospectra::GameFiles &files, FeatureFilter &filter, FeatureDatabase &database,
                                              const CatalogueNotes &notes = {});

// Where the walk looks for definitions in a game directory, for a message that found none: "the folder
// features of the archives *.ufo, ... of DIR".
std::string catalogueWhere(const std::string &gameDirectory);

} // namespace prospectra
