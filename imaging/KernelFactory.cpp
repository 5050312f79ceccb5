#include "imaging/KernelFactory.h"

#include <cmath>

namespace prospectra {

namespace {

constexpr Colour kBlack{};

// exp(-(dx² + dy²) / s²) around (2s, 2s); the left and top edges lie one pixel further out than the others.
void makeGaussian(Image &kernel, int32_t s) {
    const int32_t side = 4 * s;
    kernel.resize(side, side);
    kernel.fill(kBlack);
    const double s2 = double(s) * s;
    for (int32_t x = 0; x < side; ++x) {
        for (int32_t y = 0; y < side; ++y) {
            const double dx = x - side * 0.5;
            const double dy = y - side * 0.5;
            kernel.setValue(x, y, float(std::exp(-(dx * dx + dy * dy) / s2)));
        }
    }
}

// sin(pi d / s) / (pi d) around (10, 10). The centre, where the formula is 0 / 0, takes its limit 1 / s.
void makeRings(Image &kernel, int32_t s) {
    constexpr float kPi = 3.1415927f;
    kernel.resize(20, 20);
    kernel.fill(kBlack);
    for (int32_t x = 0; x < 20; ++x) {
        for (int32_t y = 0; y < 20; ++y) {
            const double d = std::sqrt(double((x - 10) * (x - 10) + (y - 10) * (y - 10)));
            const double v = d == 0.0 ? 1.0 / s : std::sin(kPi * d / s) / (kPi * d);
            kernel.setValue(x, y, float(v));
        }
    }
}

// Turns the shape's values into grey levels, then tints them: every pixel becomes colour * grey / 255.
void colourShape(Image &kernel, const Colour &colour) {
    kernel.valuesToGrey(255);
    Colour tint = colour;
    kernel.stamp(Image(&tint, 1, 1));
}

} // namespace

// A size of 0 (or below) has no shape: such a blob or ring kernel stays empty, 0 x 0.
Image *KernelFactory::create(int32_t kind, int32_t size, const Colour &colour, int32_t /*spare*/) {
    auto owned = std::make_unique<Image>();
    Image *kernel = owned.get();
    m_kernels.emplace(kernel, std::move(owned));
    if (kind == 2 && size > 0) {
        makeGaussian(*kernel, size);
        colourShape(*kernel, colour);
    } else if (kind == 0 && size != 0) {
        makeRings(*kernel, size);
        colourShape(*kernel, colour);
    } else if (kind != 0 && kind != 2) {
        kernel->resize(1, 1);
        kernel->setPixel(0, 0, colour);
    }
    return kernel;
}

void KernelFactory::release(const Image *kernel) { m_kernels.erase(kernel); }

} // namespace prospectra
