#pragma once
// Builds the marker kernels that are stamped onto feature positions, and owns them until they are released.
#include <cstdint>
#include <map>
#include <memory>

#include "imaging/Image.h"

namespace prospectra {

class KernelFactory {
public:
    KernelFactory() = default;
    KernelFactory(const KernelFactory &) = delete;
    KernelFactory &operator=(const KernelFactory &) = delete;

    // Kind 0: 20 x 20 rings; kind 2: a 4s x 4s Gaussian blob; any other kind: one pixel of the colour.
    // The kernel stays valid until it is released or the factory ends. The fourth argument is unused.
    Image *create(int32_t kind, int32_t size, const Colour &colour, int32_t spare);
    // Destroys a kernel of this factory; anything else (already released, not ours, null) is ignored.
    void release(const Image *kernel);
    size_t heldKernels() const { return m_kernels.size(); }

private:
    std::map<const Image *, std::unique_ptr<Image>> m_kernels;
};

} // namespace prospectra
