#pragma once
// The batch's record of an output folder, kept in it as JSON: what the pictures were last made with (survey
// settings, definition archives), the next free map number, and every map's record as maps.json gives it,
// with what only the next run needs (where the map was read from, its start count, the fingerprint of its
// inputs). A state that is missing or cannot be read back in full counts as none: every map is surveyed
// again. The earlier plain-text state is read too, once: its maps keep their numbers and are all surveyed
// again.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/MapRecord.h"

namespace prospectra {

struct BatchState {
    std::string settings;    // the surveys as drawn, in a form that changes with any of their options
    std::string definitions; // the definition archives' names, sizes and modification times
    int nextNumber = 1;
    std::vector<MapRecord> maps;
};

// The state file's name in the output folder.
inline constexpr const char *kStateFileName = ".prospectra-batch-state";

std::string stateText(const BatchState &state);
// A short fingerprint of the text, for MapRecord::inputs.
std::string inputsFingerprint(std::string_view text);
// None for text that is not a whole state.
std::optional<BatchState> parseState(const std::string &text);

} // namespace prospectra
