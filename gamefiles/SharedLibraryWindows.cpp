#include "gamefiles/SharedLibrary.h"

#include "base/WidePath.h"
#include "gamefiles/DiskFiles.h"

#include <windows.h>

namespace prospectra {

// A bare name is looked for beside the program only, never in the current folder or along PATH, where a
// stranger's DLL of the same name could stand. A name with a folder is loaded as it stands.
std::unique_ptr<SharedLibrary> SharedLibrary::load(const std::string &fileName) {
    HMODULE handle = nullptr;
    if (fileName.find_first_of("/\\:") == std::string::npos) {
        const std::string besideProgram = executableDirectory();
        if (!besideProgram.empty())
            handle = LoadLibraryExW(widePath(besideProgram + "\\" + fileName).c_str(), nullptr,
                                    LOAD_WITH_ALTERED_SEARCH_PATH);
    } else {
        handle = LoadLibraryExW(widePath(fileName).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    if (!handle)
        return nullptr;
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary() { FreeLibrary(static_cast<HMODULE>(m_handle)); }

void *SharedLibrary::symbol(const char *name) const {
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
}

} // namespace prospectra
