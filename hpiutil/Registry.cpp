/*
 * Finds the game directory recorded in a small INI-style text file under the user's configuration
 * directory. The file is read whole, scanned line by line for one key inside one section, and the
 * value is returned without trailing slashes. A missing file, section or key gives an empty
 * string, as does an empty value, so callers cannot tell these apart.
 */
#include "hpiutil/Registry.h"

#include "hpiutil/ArchiveFile.h"
#include "hpiutil/PlatformFile.h"

#include <cstdlib>
#include <string_view>

namespace hpiutil {

namespace {

constexpr std::string_view kSection =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total Annihilation";
constexpr std::string_view kValueName = "Dir";
// A registry file is a few lines; anything larger is not one of ours.
constexpr uint64_t kMaxRegistrySize = 1 << 20;

std::string_view trim(std::string_view text)
{
    const char *blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string valueIn(std::string_view text)
{
    bool inSection = false;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        // The last line may lack a newline. Then end is npos, and end + 1 would wrap to 0 and scan
        // the same text forever, so the rest is set empty instead.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // Every header sets this anew, so a following section ends the match; the first
            // matching key wins.
            inSection = sameNameIgnoringCase(trim(line.substr(1, line.size() - 2)), kSection);
            continue;
        }
        size_t equals = line.find('=');
        if (inSection && equals != std::string_view::npos && sameNameIgnoringCase(trim(line.substr(0, equals)), kValueName))
            return std::string(trim(line.substr(equals + 1)));
    }
    return {};
}

} // namespace

std::string registryFilePath()
{
    const char *config = std::getenv("XDG_CONFIG_HOME");
    // A variable that is set but empty counts as unset.
    if (config && *config)
        return std::string(config) + "/prospectra/registry.ini";
    const char *home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/prospectra/registry.ini";
}

std::string recordedGameDirectory()
{
    auto bytes = readWholeFile(registryFilePath(), kMaxRegistrySize);
    if (!bytes)
        return {};
    std::string dir = valueIn(std::string_view(reinterpret_cast<const char *>(bytes->data()), bytes->size()));
    // Stops at one character so that a lone "/" stays the root; "/games/ta//" becomes "/games/ta".
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\'))
        dir.pop_back();
    return dir;
}

} // namespace hpiutil
