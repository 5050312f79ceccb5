#pragma once
// Memory for pictures and value planes. A 1024 x 1024 map needs tens of megabytes of pixels; taken page by
// page, touching them costs thousands of page faults, which on a virtual machine cost more than the drawing
// itself. Large pages make a whole survey of such a map about a fifth cheaper in processor time than
// plain calloc, which gets them only where the system hands them out unasked.
#include <cstddef>

namespace prospectra {

// Zeroed memory of `bytes` (at least 1) aligned for any fundamental type, large blocks backed by large
// pages where the system offers them.
// Throws std::bad_alloc when there is none. Release it with releaseZeroed only.
void *allocateZeroed(std::size_t bytes);
void releaseZeroed(void *block);

} // namespace prospectra
