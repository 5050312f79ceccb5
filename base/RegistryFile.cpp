#include "base/RegistryFile.h"

#include "base/AsciiCase.h"

#include <cstddef>
#include <cstdlib>
#include <vector>

namespace prospectra {

namespace {

std::string_view trim(std::string_view text)
{
    const char *blanks = " \t\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Editors on Windows start a UTF-8 file with a byte-order mark; it is not part of the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

bool isSectionLine(std::string_view line)
{
    line = trim(line);
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

bool isSectionOf(std::string_view line, std::string_view key)
{
    line = trim(line);
    return isSectionLine(line) && sameIgnoringAsciiCase(trim(line.substr(1, line.size() - 2)), key);
}

// Users who know the Windows registry's own files write names and values in double quotes; the quotes
// are not part of them.
std::string_view unquoted(std::string_view text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

// The value of a "name=value" line, when the line sets `name`.
std::optional<std::string_view> valueOf(std::string_view line, std::string_view name)
{
    line = trim(line);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || !sameIgnoringAsciiCase(unquoted(trim(line.substr(0, equals))), name))
        return std::nullopt;
    return unquoted(trim(line.substr(equals + 1)));
}

} // namespace

std::string registryKey(std::string_view hive, std::string_view keyPath)
{
    return std::string(hive) + '\\' + std::string(keyPath);
}

std::string registrySectionLine(std::string_view key)
{
    return '[' + std::string(key) + ']';
}

std::string gameDirectoryRecord(std::string_view directory)
{
    return registrySectionLine(registryKey(kMachineHive, kGameKeyPath)) + '\n' + std::string(kGameDirectoryValue) +
           '=' + std::string(directory) + '\n';
}

std::string registryValue(std::string_view text, std::string_view key, std::string_view name)
{
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    bool inSection = false;
    for (std::string_view line : linesOf(text)) {
        if (isSectionLine(line)) {
            inSection = isSectionOf(line, key);
            continue;
        }
        if (inSection)
            if (const auto value = valueOf(line, name))
                return std::string(*value);
    }
    return {};
}

std::optional<std::string> withRegistryValue(std::string_view text, std::string_view key, std::string_view name,
                                             std::string_view value)
{
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return std::nullopt;
    // The mark stays where it was; only the lines after it are read and changed.
    const bool marked = text.starts_with(kByteOrderMark);
    std::string normalised(text.substr(marked ? kByteOrderMark.size() : 0));
    for (size_t crlf = normalised.find("\r\n"); crlf != std::string::npos; crlf = normalised.find("\r\n", crlf))
        normalised.erase(crlf, 1);
    std::vector<std::string_view> lines = linesOf(normalised);
    const std::string setting = std::string(name) + '=' + std::string(value);
    const std::string section = registrySectionLine(key);

    size_t start = 0;
    while (start < lines.size() && !isSectionOf(lines[start], key))
        ++start;
    if (start == lines.size()) {
        lines.push_back(section);
        lines.push_back(setting);
    } else {
        size_t end = start + 1;
        while (end < lines.size() && !isSectionLine(lines[end]))
            ++end;
        size_t at = start + 1;
        while (at < end && !valueOf(lines[at], name))
            ++at;
        if (at < end) {
            lines[at] = setting;
        } else {
            // A new value goes after the section's last value, before the blank lines that end it.
            while (end > start + 1 && trim(lines[end - 1]).empty())
                --end;
            lines.insert(lines.begin() + std::ptrdiff_t(end), setting);
        }
    }
    std::string result(marked ? kByteOrderMark : std::string_view());
    for (std::string_view line : lines)
        result.append(line).append(1, '\n');
    return result;
}

} // namespace prospectra
