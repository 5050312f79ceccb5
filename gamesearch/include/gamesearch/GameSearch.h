// Where the game is when the registry file records no folder: the installer's "Dir" value in the system
// registry of a Wine prefix, then Steam's libraries.
#ifndef GAMESEARCH_GAMESEARCH_H
#define GAMESEARCH_GAMESEARCH_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace prospectra {

// What a search saw, for telling a person why it found nothing: the places it looked at, and the folders
// recorded there that it could not use, each with the reason.
struct GameSearchAccount {
    std::vector<std::string> places;   // "the Wine prefix /home/me/.wine", "the Steam library ..."
    std::vector<std::string> problems; // "the Wine prefix ... records C:\TA, but ... does not exist"
};

// The first folder, in this order, that exists and holds a game archive: the one the Wine prefix's
// system.reg names ($WINEPREFIX, else ~/.wine), then steamapps/common/Total Annihilation in
// ~/.steam/steam, ~/.local/share/Steam and the libraries their libraryfolders.vdf list. The answer is a
// real path of at most maxLength bytes; empty when there is none.
// With an account, the search also tells where it looked and what it could not use.
std::string searchedGameDirectory(size_t maxLength, GameSearchAccount *account = nullptr);

// The game directory: the folder recorded in the registry file, even one that has since gone; with none
// recorded, the searched one. Empty when there is none, or when the recorded one is longer than maxLength.
std::string gameDirectory(size_t maxLength);

// Why folder cannot serve as the game directory, in words that follow its path ("does not exist", "is not
// a folder", "cannot be read (...)", with needsArchive also "holds no game archive"); nothing when it can.
std::optional<std::string> folderProblem(const std::string &folder, bool needsArchive);

} // namespace prospectra

#endif
