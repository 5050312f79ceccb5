/*
 * Explains in one line why no game directory can be used, or gives an empty string when one can. A
 * recorded folder settles the answer alone, good or bad. The search of other places runs only when
 * nothing is recorded, and its account supplies the places and problems named.
 */
#include "gamesearch/GameDirectoryHint.h"

#include "base/RegistryFile.h"
#include "gamesearch/GameSearch.h"
#include "gamesearch/RecordedGameDirectory.h"
#include "gamesearch/SearchPlaces.h"

#include <optional>
#include <vector>

namespace prospectra {

namespace {

// With ", " and " or ", the parts A, B, C give "A, B or C". The test for the first part comes
// before the one for the last, so a single part gets no separator.
std::string joined(const std::vector<std::string> &parts, const std::string &separator, const std::string &last)
{
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == parts.size() ? last : separator) + parts[i];
    return text;
}

} // namespace

std::string gameDirectoryHint(size_t maxLength)
{
    const std::string registryFile = prospectra::registryFilePath();
    const std::string chooser = gameDirectoryChooser();
    const std::string howToSet = (chooser.empty() ? "set it as " : "set it with " + chooser + ", or as ") +
                                 std::string(prospectra::kGameDirectoryValue) + "=FOLDER under " +
                                 prospectra::registrySectionLine(prospectra::registryKey(prospectra::kMachineHive, prospectra::kGameKeyPath)) +
                                 " in " + registryFile;
    const std::string recorded = recordedGameDirectory();
    if (!recorded.empty()) {
        // The user's choice is answered as it stands, so only what keeps it from being read is told.
        const std::optional<std::string> problem = folderProblem(recorded, false);
        if (!problem)
            return {};
        return "No game directory: " + recorded + ", recorded in " + registryFile + ", " + *problem + "; " +
               howToSet;
    }
    GameSearchAccount account;
    // The search fills the account as it goes, so the places and problems are read only after this
    // call has found nothing.
    if (!searchedGameDirectory(maxLength, &account).empty())
        return {};
    std::string text = "No game directory: none recorded in " + registryFile;
    if (!account.places.empty())
        text += ", and no game found in " + joined(account.places, ", ", " or ");
    for (const std::string &problem : account.problems)
        text += "; " + problem;
    return text + "; " + howToSet;
}

} // namespace prospectra
