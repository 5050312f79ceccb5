/*
 * Copies the arguments as they are; a negative argc counts as none.
 */
#include "ProgramArgumentsPlatform.h"

namespace prospectra {

std::vector<std::string> systemArguments(int argc, char **argv) { return {argv, argv + (argc > 0 ? argc : 0)}; }

} // namespace prospectra
