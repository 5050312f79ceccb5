#pragma once
// The player counts a map is made for, from its `players` fact ("numplayers" in the .ota). Makers write
// them as a list ("2, 4"), a range ("2-4", "2 to 8") or one number ("8"); a range holds every count between
// its ends. A game with fixed positions gives a count of N the start positions 1 to N, so the figures for N
// players are those of the first N starts; the game's random positions are not modelled.
#include <cstddef>
#include <string_view>
#include <vector>

namespace prospectra {

// Every count the text lists, ascending, each once; none when the text is anything but such a list.
std::vector<int> listedPlayerCounts(std::string_view players);

// The listed counts a map of `startCount` starts can play: 2 to startCount. None when the text lists none
// of them; the figures of all starts then stand alone.
std::vector<int> usablePlayerCounts(std::string_view players, size_t startCount);

} // namespace prospectra
