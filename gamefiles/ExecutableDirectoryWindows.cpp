/*
 * Finds the running program's folder, as UTF-8 and without the separator after it.
 */
#include "gamefiles/DiskFiles.h"

#include "base/WidePath.h"

#include <windows.h>

namespace prospectra {

std::string executableDirectory() {
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, self.data(), DWORD(self.size()));
        if (length == 0)
            return {};
        // A path that fits gives a length below the buffer's size, a cut one the size itself: 260
        // then grows to 520 and the call repeats.
        if (length < self.size()) {
            self.resize(length);
            break;
        }
        self.resize(self.size() * 2); // cut short: a longer path
    }
    const size_t folderEnd = self.find_last_of(L"\\/");
    return folderEnd == std::wstring::npos ? std::string() : utf8Path(self.substr(0, folderEnd));
}

} // namespace prospectra
