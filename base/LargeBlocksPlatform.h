#pragma once
// The system's part of the large blocks: fresh zeroed pages, given back whole.
#include <cstddef>

namespace prospectra::largeblocks {

// Throws std::bad_alloc when there are none.
void *mapZeroedPages(std::size_t bytes);
void unmapPages(void *block, std::size_t bytes);

} // namespace prospectra::largeblocks
