// Opens an archive made of the fuzzer's bytes and reads every file and directory of it.
#include "hpiutil/hpiutil.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The library opens archives by path: an in-memory file keeps the disk out of the loop.
std::string memoryFile(const uint8_t *data, size_t size)
{
    static int fd = memfd_create("hpiutil-fuzz", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 || (size && pwrite(fd, data, size, 0) != ssize_t(size)))
        return {};
    return "/proc/self/fd/" + std::to_string(fd);
}

void walk(uint32_t hpi, const std::string &dir, int depth)
{
    char name[HPI_MAX_NAME];
    int32_t type = 0, size = 0;
    for (int32_t next = 0; depth < 8 && (next = HPIDir(hpi, next, dir.c_str(), name, &type, &size)) != 0;)
        if (type)
            walk(hpi, dir.empty() ? name : dir + "\\" + name, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string path = memoryFile(data, size);
    uint32_t hpi = path.empty() ? 0 : HPIOpen(path.c_str());
    if (!hpi)
        return 0;
    walk(hpi, "", 0);
    char name[HPI_MAX_NAME];
    int32_t type = 0, fileSize = 0;
    for (int32_t next = 0; (next = HPIGetFiles(hpi, next, name, &type, &fileSize)) != 0;) {
        char *file = HPIOpenFile(hpi, name);
        if (file) {
            char last[2];
            HPIGet(last, file, fileSize > 0 ? fileSize - 1 : 0, 2);
            HPICloseFile(file);
        }
    }
    int32_t parent = 0;
    for (int32_t number = 0, next; (next = HPIGetEntries(hpi, number, name, &type, &fileSize, &parent)) != 0;
         number = next)
        if (parent < -1 || parent >= number)
            __builtin_trap(); // tools build paths on the promise that a directory comes before its contents
    HPIClose(hpi);
    return 0;
}
