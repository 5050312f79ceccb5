// hpitool: a small command-line front to the archive library, for people and for building test
// installations.
#include "HpiCommands.h"
#include "ToolOptions.h"
#include "base/ProgramArguments.h"

#include <iostream>
#include <string_view>

using namespace prospectra;

int main(int systemCount, char **systemValues)
{
    ProgramArguments arguments(systemCount, systemValues);
    const int argc = arguments.count();
    char **argv = arguments.values();
    // Help is looked for before any parsing, so it wins over a mistake elsewhere on the line, and
    // even over its use as an option's value or after "--".
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            std::cout << kToolUsage;
            return 0;
        }
    std::string error;
    std::optional<ToolOptions> options = parseToolOptions(argc, argv, error);
    if (!options) {
        std::cerr << "hpitool: " << error << "\n" << kToolUsage;
        return 2;
    }
    const auto &args = options->arguments;
    // parseToolOptions has already matched the argument count to the command, so these indexes
    // exist. For extract the range after the first two may be empty, which extractArchive takes as
    // everything.
    if (options->command == "list")
        return listArchive(args[0]);
    if (options->command == "extract")
        return extractArchive(args[0], args[1], {args.begin() + 2, args.end()});
    return packFolder(args[0], args[1], *options);
}
