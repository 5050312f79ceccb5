#pragma once
// The order in which the archives of a folder are searched: grouped by kind, the kinds in a given order, and
// within a kind in the order the folder was listed. An archive of an earlier kind wins over one of a later.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/GameArchives.h"

namespace prospectra {

// The console program's file search, and so the batch and every .ota look-up: every kind of archive, the
// patches first ("*.gp3", "*.gpf", "*.ccx", "*.ufo", "*.hpi").
inline constexpr std::span<const std::string_view> kSearchArchiveKinds{prospectra::kArchiveExtensions};

// The front-end's map list, as its design gives it: files whose names end in "hpi", then "ufo", then "gp3"
// (three letters, no dot). Archives ending in "ccx" or "gpf" hold no maps it lists.
inline constexpr std::string_view kMapListArchiveKindNames[] = {"hpi", "ufo", "gp3"};
inline constexpr std::span<const std::string_view> kMapListArchiveKinds{kMapListArchiveKindNames};

// Whether a file name ends in the kind's text, without regard to case.
bool isArchiveOfKind(std::string_view fileName, std::string_view kind);

// The positions in fileNames (the files of one folder, in the order listed) of its archives in search order:
// those of the first kind, then of the next, each group in the listed order.
std::vector<std::size_t> archiveSearchOrder(std::span<const std::string> fileNames,
                                            std::span<const std::string_view> kinds);

} // namespace prospectra
