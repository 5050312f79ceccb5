// The three commands of hpitool. Each prints its own error lines ("hpitool: ...") on standard error and
// returns the process exit status: 0 when everything was done.
#ifndef TOOLS_HPITOOL_HPICOMMANDS_H
#define TOOLS_HPITOOL_HPICOMMANDS_H

#include "ToolOptions.h"

namespace prospectra {

int listArchive(const std::string &archive);
int extractArchive(const std::string &archive, const std::string &folder, const std::vector<std::string> &innerPaths);
int packFolder(const std::string &folder, const std::string &archive, const ToolOptions &options);

} // namespace prospectra

#endif
