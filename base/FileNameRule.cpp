/*
 * Finds what Windows would refuse or change in a path and describes it in words; no value means no
 * problem. The check of a path takes off a prefix and a drive, then hands the rest to the check of
 * names. That one splits at both kinds of separator and stops at the first component with a
 * problem. Only the text is judged, without a look at the disk.
 */
#include "base/FileNameRule.h"

#include "base/AsciiCase.h"

#include <array>

namespace prospectra {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }
bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The device names, matched on what comes before the first dot with trailing spaces dropped ("nul .txt"
// is the device too). COM and LPT take the digits 1 to 9 and the superscripts ¹ ² ³, which Windows also
// counts as digits there.
bool isDeviceName(std::string_view name)
{
    // Without a dot, find gives npos and the stem is the whole name.
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    static constexpr std::array<std::string_view, 6> kPlain{"con", "prn", "aux", "nul", "conin$", "conout$"};
    for (std::string_view device : kPlain)
        if (sameIgnoringAsciiCase(stem, device))
            return true;
    if (stem.size() < 4)
        return false;
    const std::string_view head = stem.substr(0, 3);
    if (!sameIgnoringAsciiCase(head, "com") && !sameIgnoringAsciiCase(head, "lpt"))
        return false;
    // A superscript takes two bytes in UTF-8, so it is compared as a string and not as one char.
    const std::string_view digit = stem.substr(3);
    return (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') || digit == "\u00b9" || digit == "\u00b2" ||
           digit == "\u00b3";
}

std::string quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

} // namespace

std::optional<std::string> windowsNameProblem(std::string_view name)
{
    // These are steps, not names; the check for a final dot below would otherwise report them.
    if (name == "." || name == "..")
        return std::nullopt;
    if (name.empty())
        return std::string("an empty name");
    for (char c : name) {
        // Where char is signed, the bytes of UTF-8 letters are negative and would count as control
        // characters without the cast.
        if (static_cast<unsigned char>(c) < 32)
            return quoted(name) + " holds a control character, which Windows does not take in a name";
        if (std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos)
            return quoted(name) + " holds '" + c + "', which Windows does not take in a name";
    }
    if (name.back() == '.' || name.back() == ' ')
        return quoted(name) + " ends in a " + (name.back() == '.' ? "dot" : "space") +
               ", which Windows drops from a name";
    if (isDeviceName(name))
        return quoted(name) + " is the name of a device on Windows";
    return std::nullopt;
}

std::optional<std::string> windowsPathProblem(std::string_view path)
{
    // From \\?\C:\a this takes four characters and the drive check two more, leaving \a; otherwise
    // the question mark and the colon would be reported as forbidden.
    if (path.size() >= 4 && isSeparator(path[0]) && isSeparator(path[1]) && isSeparator(path[3])) {
        if (path[2] == '.')
            return quoted(path) + " names a device on Windows";
        if (path[2] == '?')
            path.remove_prefix(4);
    }
    if (path.size() >= 2 && path[1] == ':' && isDriveLetter(path[0]))
        path.remove_prefix(2);
    return windowsNamesProblem(path);
}

std::optional<std::string> windowsNamesProblem(std::string_view path)
{
    size_t at = 0;
    while (at <= path.size()) {
        size_t end = at;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        // Doubled separators and the ends of the path leave empty components, which name nothing.
        if (end > at)
            if (std::optional<std::string> problem = windowsNameProblem(path.substr(at, end - at)))
                return problem;
        // Steps over the separator, and past the size after the last component: a/b is cut at 0
        // and 2, then at becomes 4 and the loop ends.
        at = end + 1;
    }
    return std::nullopt;
}

} // namespace prospectra
