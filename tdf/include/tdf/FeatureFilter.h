#pragma once
// Which feature definitions a run keeps: those whose field `key` has `value`. The parser counts every
// definition it reads in `examined`, matching or not.
#include <cstdint>
#include <string>

namespace prospectra {

struct FeatureFilter {
    std::string key;
    std::string value;
    std::string report;
    int32_t examined = 0; // definitions read by the parser, matching or not
};

} // namespace prospectra
