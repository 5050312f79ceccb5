#pragma once
// Paths are UTF-8 text inside the programs and libraries. std::filesystem::path made from a narrow string
// reads it in the system's own narrow encoding, which on Windows is the ANSI code page and not UTF-8, so
// every path made from or turned into text goes through these.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace prospectra {

// The path the UTF-8 text names. On POSIX systems the bytes stay as they are, UTF-8 or not.
std::filesystem::path filePath(std::string_view utf8);
// The path as UTF-8 text, as filePath() takes it.
std::string pathText(const std::filesystem::path &path);
// std::fopen of a path given as UTF-8 text.
std::FILE *openStdioFile(const std::string &utf8, const char *mode);

} // namespace prospectra
