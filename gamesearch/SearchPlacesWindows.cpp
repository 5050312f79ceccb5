#include "gamesearch/SearchPlaces.h"

#include "base/RegistryFile.h"
#include "base/WidePath.h"

#include <windows.h>

namespace prospectra {

namespace {

// A string value of the registry, or empty. Only REG_SZ and REG_EXPAND_SZ count, expanded.
std::string registryString(HKEY hive, const std::string &keyPath, const std::string &name, REGSAM view)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, widePath(keyPath).c_str(), 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS)
        return {};
    const std::wstring value = widePath(name);
    const DWORD flags = RRF_RT_REG_SZ; // takes REG_EXPAND_SZ too, expanded
    DWORD bytes = 0;
    std::wstring text;
    if (RegGetValueW(key, nullptr, value.c_str(), flags, nullptr, nullptr, &bytes) == ERROR_SUCCESS && bytes >= 2) {
        text.assign(bytes / sizeof(wchar_t), L'\0');
        if (RegGetValueW(key, nullptr, value.c_str(), flags, nullptr, text.data(), &bytes) == ERROR_SUCCESS)
            text.resize(bytes / sizeof(wchar_t));
        else
            text.clear();
    }
    RegCloseKey(key);
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return utf8Path(text);
}

} // namespace

// The installer's "Dir" value in the 64-bit view of the machine hive, then in the 32-bit view (a 32-bit
// installer on 64-bit Windows writes there), then the libraries of Steam, whose own value names its folder.
SearchPlaces searchPlaces()
{
    SearchPlaces places;
    const std::string key = std::string(kGameKeyPath);
    const std::string name = std::string(kGameDirectoryValue);
    const std::string where = "the registry value " + registryKey(kMachineHive, kGameKeyPath) + "\\" + name;
    places.registryFolders.push_back(
        {where + " (64-bit view)", registryString(HKEY_LOCAL_MACHINE, key, name, KEY_WOW64_64KEY)});
    places.registryFolders.push_back(
        {where + " (32-bit view)", registryString(HKEY_LOCAL_MACHINE, key, name, KEY_WOW64_32KEY)});
    const std::string steam = registryString(HKEY_CURRENT_USER, "Software\\Valve\\Steam", "SteamPath", KEY_WOW64_64KEY);
    if (!steam.empty())
        places.steamRoots.push_back(steam);
    return places;
}

std::string gameDirectoryChooser() { return {}; }

} // namespace prospectra
