// Wine's text registry files (a prefix's system.reg): the one string value a caller asks for.
#ifndef HPIUTIL_WINEREGISTRY_H
#define HPIUTIL_WINEREGISTRY_H

#include <optional>
#include <string>
#include <string_view>

namespace hpiutil {

// The text, in UTF-8, of the plain string value `name` under `key`, a path below the file's hive root
// written with single backslashes ("Software\Microsoft\..."). Key and value names match without regard
// to case. Nothing when the text does not start with Wine's header, when the key or the value is absent,
// when the value is of another kind (expandable, number, binary), or when its escapes are broken.
std::optional<std::string> wineRegistryString(std::string_view text, std::string_view key, std::string_view name);

} // namespace hpiutil

#endif
