#pragma once
// The registry file that stands in for the Windows registry: $XDG_CONFIG_HOME/prospectra/registry.ini
// (~/.config/prospectra/registry.ini when the variable is unset), one "[hive\key path]" section per key and
// one "name=value" line per value. The archive library reads it and the front-end writes it, both here.
// Names of sections and values match without regard to ASCII case; blanks around them do not count. Read
// as users write it: a UTF-8 byte-order mark before the first line, and double quotes around a name or a
// value, are not part of them. The writer keeps the mark and writes names and values bare.
#include <optional>
#include <string>
#include <string_view>

namespace prospectra {

inline constexpr std::string_view kMachineHive = "HKEY_LOCAL_MACHINE";
// The key the game's installer leaves, and its value that holds the game directory.
inline constexpr std::string_view kGameKeyPath =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total Annihilation";
inline constexpr std::string_view kGameDirectoryValue = "Dir";

// The registry file's path for the present environment (on Windows %APPDATA%\prospectra\registry.ini).
std::string registryFilePath();

// "hive\key path", the name of a key's section, and "[" that "]", the line that starts it.
std::string registryKey(std::string_view hive, std::string_view keyPath);
std::string registrySectionLine(std::string_view key);
// The whole text of a registry file that holds only the game directory, as the installer records it.
std::string gameDirectoryRecord(std::string_view directory);

// The value `name` of `key` in the file's text: the first such line under a section of the key,
// without surrounding blanks; empty when there is none.
std::string registryValue(std::string_view text, std::string_view key, std::string_view name);

// The file's text with the value set: replaced in the key's first section, added at the end of that
// section, or in a new section at the end; every other line is kept. None when the value holds a line
// break, which would end it early and let the rest pose as further values.
std::optional<std::string> withRegistryValue(std::string_view text, std::string_view key, std::string_view name,
                                             std::string_view value);

} // namespace prospectra
