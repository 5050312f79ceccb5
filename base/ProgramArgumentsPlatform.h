#pragma once
// What each system does for ProgramArguments (ProgramArgumentsPosix.cpp, ProgramArgumentsWindows.cpp).
#include <string>
#include <vector>

namespace prospectra {

std::vector<std::string> systemArguments(int argc, char **argv);

} // namespace prospectra
