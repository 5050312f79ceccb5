#include "batch/OutputFiles.h"

#include "base/ReplacingFile.h"

bool replaceFile(const std::string &path, std::string_view bytes) {
    base::ReplacingFile file(path);
    return file.isOpen() && file.append(bytes.data(), bytes.size()) && file.commit();
}
