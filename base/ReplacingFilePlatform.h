#pragma once
// The system's part of the replacing file: the process's number, paths as the standard library's file
// system calls take them, a new file under a name nobody holds, and positioned writes. ReplacingFile.cpp
// keeps what every system shares: the unique name beside the target, the tries at it and the write loop.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace prospectra::replacingfile {

constexpr int kNameTries = 100; // each try a fresh random name: only a folder refusing new files ends them

// A name beside target that nobody is likely to hold.
std::string uniqueSibling(const std::string &target);
// path made absolute (as it is when that fails): the exit cleanup removes the new file whatever folder is
// current by then.
std::string absolute(const std::string &path);

uint64_t processId();
// A UTF-8 path as the standard library's file system calls take it, and back.
std::filesystem::path systemPath(const std::string &path);
std::string pathText(const std::filesystem::path &path);

// The name as the system's file calls and the exit cleanup take it: on Windows a long one in its \\?\
// form, which passes the 260-character limit.
std::string fileCallForm(const std::string &path);

enum class NewFile { created, nameTaken, failed };
// Creates path, which must not exist yet, for writing; file is its descriptor or handle when created.
NewFile createNew(const std::string &path, std::intptr_t &file);
// Writes at most count bytes at offset; how many it wrote, 0 on failure.
size_t writeSome(std::intptr_t file, uint64_t offset, const char *data, size_t count);

} // namespace prospectra::replacingfile
