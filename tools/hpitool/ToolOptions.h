// The command line of hpitool, parsed into one command and its settings.
#ifndef TOOLS_HPITOOL_TOOLOPTIONS_H
#define TOOLS_HPITOOL_TOOLOPTIONS_H

#include <optional>
#include <string>
#include <vector>

namespace prospectra {

struct ToolOptions {
    std::string command;                // list, extract or pack
    std::vector<std::string> arguments; // positional arguments after the command
    int method = 2;                     // zlib, as the game's own archives
    int key = 0;
    bool encryptChunks = true;
};

// Parses argv; on a bad command line returns nothing and sets error to a one-line reason.
std::optional<ToolOptions> parseToolOptions(int argc, char **argv, std::string &error);

extern const char *const kToolUsage;

} // namespace prospectra

#endif
