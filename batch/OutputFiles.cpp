/*
 * Writes the bytes through a ReplacingFile, committing only once opening and appending have both
 * succeeded.
 */
#include "batch/OutputFiles.h"

#include "base/ReplacingFile.h"

namespace prospectra {

bool replaceFile(const std::string &path, std::string_view bytes) {
    prospectra::ReplacingFile file(path);
    return file.isOpen() && file.append(bytes.data(), bytes.size()) && file.commit();
}

} // namespace prospectra
