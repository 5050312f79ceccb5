#pragma once
// What each system does for ProgramArguments (ProgramArguments<System>.cpp, ConsoleText<System>.cpp).
#include <string>
#include <vector>

namespace prospectra {

std::vector<std::string> systemArguments(int argc, char **argv);
// The standard output and error streams, where they are a console window, made to show UTF-8 text.
void showUtf8OnConsole();

} // namespace prospectra
