#pragma once
// Memory for pictures and large tables. A 1024 x 1024 map needs tens of megabytes of pixels; taken page by
// page, touching them costs thousands of page faults, which on a virtual machine cost more than the drawing
// itself.
#include <cstddef>

namespace platform {

// Zeroed memory of `bytes` (at least 1), large blocks backed by large pages where the system offers them.
// Throws std::bad_alloc when there is none. Release it with releaseZeroed only.
void *allocateZeroed(std::size_t bytes);
void releaseZeroed(void *block);

// The size of a large page where the system has them.
constexpr std::size_t largePageSize = std::size_t(2) << 20;
// Zeroed memory of a whole number of large pages, for tables that know their size: nothing in front of it,
// so that a table of exactly one large page takes one. Throws std::bad_alloc; release with the same size.
void *allocateLargePages(std::size_t bytes);
void releaseLargePages(void *block, std::size_t bytes);

} // namespace platform
