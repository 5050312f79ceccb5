#pragma once
// Which names Windows cannot take for a file or folder of its own: a name it keeps for a device (CON,
// aux.tnt), one it would quietly change (a trailing dot or space) or one with a character it refuses
// (':', '\', '*'...). Opening such a name there reaches a device, another file or nothing at all, so
// programs refuse it before they open anything. The rule itself holds on every system, so that it can be
// checked anywhere; pathProblemHere() applies it only where the system itself keeps those names.
#include <optional>
#include <string>
#include <string_view>

namespace prospectra {

// Why Windows cannot take name as one component of a path, in words that quote the name; nothing when
// it can. "." and ".." are steps, not names, and count as taken.
std::optional<std::string> windowsNameProblem(std::string_view name);

// The first problem of the path's components as Windows reads them: "/" and "\" both separate, a drive
// ("C:") and a long-path prefix ("\\?\") lead them; "\\.\", which names devices, is refused whole.
std::optional<std::string> windowsPathProblem(std::string_view path);

// The first problem of a path that is names only, such as one inside an archive: no drive or prefix leads
// it, so "a:b" is a name and not the drive A.
std::optional<std::string> windowsNamesProblem(std::string_view relativePath);

// windowsPathProblem and windowsNamesProblem on Windows; nothing elsewhere, where every one of those names
// is a plain file.
std::optional<std::string> pathProblemHere(std::string_view path);
std::optional<std::string> namesProblemHere(std::string_view relativePath);

} // namespace prospectra
