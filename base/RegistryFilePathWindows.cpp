#include "base/RegistryFile.h"

#include "base/WidePath.h"

#include <windows.h>

namespace prospectra {

// The user's roaming application data (%APPDATA%), where Windows programs keep their settings.
std::string registryFilePath()
{
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
    std::wstring folder(length, L'\0');
    if (length == 0 || GetEnvironmentVariableW(L"APPDATA", folder.data(), length) != length - 1)
        return "prospectra\\registry.ini";
    folder.resize(length - 1);
    return utf8Path(folder) + "\\prospectra\\registry.ini";
}

} // namespace prospectra
