#pragma once
// The files of the output folder: names made of a map's number and the plain characters of its name, and
// whole-file writes that replace their target only once complete.
#include <string>
#include <string_view>

// "0007-Lava_Run.tga", "0007-Lava_Run.png", "0007-Lava_Run-small.png".
std::string pictureFileName(int number, const std::string &plainName);
std::string pngFileName(int number, const std::string &plainName);
std::string thumbnailFileName(int number, const std::string &plainName);

// False, with the target untouched, when the bytes could not all be written.
bool replaceFile(const std::string &path, std::string_view bytes);
