/*
 * Loads a shared library with dlopen and keeps it loaded for the object's lifetime. A bare name is
 * tried beside the program first and then left to the system's own search; a name with a slash is
 * opened as it stands.
 */
#include "gamefiles/SharedLibrary.h"

#include "gamefiles/DiskFiles.h"

#include <dlfcn.h>

namespace prospectra {

std::unique_ptr<SharedLibrary> SharedLibrary::load(const std::string &fileName) {
    void *handle = nullptr;
    if (fileName.find('/') == std::string::npos) {
        std::string besideProgram = executableDirectory();
        if (!besideProgram.empty()) {
            const std::string path = besideProgram.back() == '/' ? besideProgram + fileName
                                                                 : besideProgram + "/" + fileName;
            handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        }
    }
    if (!handle)
        handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

// Function pointers obtained through symbol() must not be called after this.
SharedLibrary::~SharedLibrary() { dlclose(m_handle); }

void *SharedLibrary::symbol(const char *name) const { return dlsym(m_handle, name); }

} // namespace prospectra
