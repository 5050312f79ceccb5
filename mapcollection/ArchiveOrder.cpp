/*
 * Picks archives out of a folder listing by the ending of their names.
 */
#include "mapcollection/ArchiveOrder.h"

#include "base/AsciiCase.h"

namespace prospectra {

bool isArchiveOfKind(std::string_view fileName, std::string_view kind) {
    return fileName.size() >= kind.size() &&
           prospectra::sameIgnoringAsciiCase(fileName.substr(fileName.size() - kind.size()), kind);
}

std::vector<std::size_t> archiveSearchOrder(std::span<const std::string> fileNames,
                                            std::span<const std::string_view> kinds) {
    std::vector<std::size_t> order;
    // With kinds "hpi", "ufo" the names a.ufo, b.hpi give 1, 0; a name that ends in two of the
    // kinds appears twice.
    for (const std::string_view kind : kinds)
        for (std::size_t i = 0; i < fileNames.size(); ++i)
            if (isArchiveOfKind(fileNames[i], kind))
                order.push_back(i);
    return order;
}

} // namespace prospectra
