// Memory for pictures and value planes: zeroed and aligned as promised, small blocks and large ones alike.
#include <gtest/gtest.h>

#include "base/LargeBlocks.h"

#include <cstddef>
#include <cstdint>

using namespace prospectra;

TEST(LargeBlocks, ZeroedAndAlignedForAnyTypeWhateverTheSize)
{
    // From one byte to blocks of large pages, and the sizes around the switch between the two kinds.
    const std::size_t sizes[] = {0, 1, 15, 16, 17, 4096, (std::size_t(2) << 20) - 64, (std::size_t(2) << 20) - 1,
                                 std::size_t(2) << 20, (std::size_t(3) << 20) + 5};
    for (const std::size_t bytes : sizes) {
        auto *block = static_cast<unsigned char *>(prospectra::allocateZeroed(bytes));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << bytes;
        bool zero = true;
        for (std::size_t i = 0; i < (bytes ? bytes : 1); ++i)
            zero = zero && block[i] == 0;
        EXPECT_TRUE(zero) << bytes;
        block[bytes ? bytes - 1 : 0] = 1;
        prospectra::releaseZeroed(block);
    }
}
