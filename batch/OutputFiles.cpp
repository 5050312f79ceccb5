#include "batch/OutputFiles.h"

#include <cstdio>

#include "base/ReplacingFile.h"

namespace {

// Four digits at least, whatever the size of the collection, so that a map's names never change with it.
std::string numbered(int number, const std::string &plainName, const char *ending) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", number);
    return std::string(digits) + "-" + plainName + ending;
}

} // namespace

std::string pictureFileName(int number, const std::string &plainName) { return numbered(number, plainName, ".tga"); }
std::string pngFileName(int number, const std::string &plainName) { return numbered(number, plainName, ".png"); }
std::string thumbnailFileName(int number, const std::string &plainName) {
    return numbered(number, plainName, "-small.png");
}

bool replaceFile(const std::string &path, std::string_view bytes) {
    base::ReplacingFile file(path);
    return file.isOpen() && file.append(bytes.data(), bytes.size()) && file.commit();
}
