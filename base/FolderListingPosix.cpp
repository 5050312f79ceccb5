/*
 * Lists a folder's entries in the order the system gives them, each with its type and whether it
 * is a link.
 */
#include "base/FolderListing.h"

namespace prospectra {

std::vector<ListedEntry> listFolder(const std::filesystem::path &folder, std::error_code &error)
{
    namespace fs = std::filesystem;
    std::vector<ListedEntry> entries;
    error.clear();
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        // This follows links, so a link to a folder counts as a directory and a broken link as
        // other.
        const fs::file_status status = it->status(typeError);
        const ListedType type = typeError               ? ListedType::other
                                : fs::is_directory(status) ? ListedType::directory
                                : fs::is_regular_file(status) ? ListedType::file
                                                              : ListedType::other;
        std::error_code linkError;
        entries.push_back({it->path().filename().string(), type, it->is_symlink(linkError)});
    }
    // After a failure midway, the entries read so far are returned beside the error.
    return entries;
}

} // namespace prospectra
