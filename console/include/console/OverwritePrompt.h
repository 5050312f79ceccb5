#pragma once
// The console program's question before it replaces a picture file that is not a profile of the map.
#include <istream>
#include <ostream>
#include <string>

#include "imaging/TGAFile.h"

namespace prospectra {

// Asks on `console` until `answers` gives y, n or a (either case); input that ends first means no, and
// ends the question's line.
OverwriteAnswer askOverwrite(std::istream &answers, std::ostream &console, const std::string &name);

} // namespace prospectra
