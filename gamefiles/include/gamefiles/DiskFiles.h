#pragma once
// Where the console program's file search meets the disk: directory listings with wildcards, and DOS-style
// paths looked up on a case-sensitive file system.
//
// DOS-style paths use "\" or "/" as separators. They are resolved one component at a time as
// base/PathIgnoringCase.h does, and "*" and "?" in a component act as wildcards; listings are sorted by the
// byte order of the names so that every run sees the same order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace prospectra {

// A file found on disk: its bare name as stored, the path to open it by, and its size.
struct FoundFile {
    std::string name;
    std::string nativePath;
    uint64_t size = 0;
};

// The first file (not directory) that the DOS-style path names, or none.
std::optional<FoundFile> findFirstFile(const std::string &dosPath);

// The files (not directories) of a directory, given as a DOS-style path, whose names match the pattern;
// sorted by name. Empty when the directory does not exist.
std::vector<FoundFile> listFiles(const std::string &dosDirectory, const std::string &pattern);

// The directory of the running executable, empty when unknown.
std::string executableDirectory();

} // namespace prospectra
