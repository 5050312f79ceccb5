#pragma once
// The batch's record of an output folder, kept in it as plain text: what the pictures were made with
// (survey settings, definition archives), the next free map number, and every map's record. A state that
// is missing or cannot be read back in full counts as none: every map is surveyed again.
#include <optional>
#include <string>
#include <vector>

#include "batch/MapRecord.h"

struct BatchState {
    std::string settings;    // the surveys as drawn, in a form that changes with any of their options
    std::string definitions; // the definition archives' names, sizes and modification times
    int nextNumber = 1;
    std::vector<MapRecord> maps;
};

// The state file's name in the output folder.
inline constexpr const char *kStateFileName = ".prospectra-batch-state";

std::string stateText(const BatchState &state);
// None for text that is not a whole state.
std::optional<BatchState> parseState(const std::string &text);
