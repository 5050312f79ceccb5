// Helpers of the demo installation tests: an independent reading of the map file layout, so the
// generator's output is checked against the format rather than against itself.
#ifndef DEMO_SUPPORT_H
#define DEMO_SUPPORT_H

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace demo_test {

inline std::vector<uint8_t> readBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The map as the console program's reader sees it: header fields, the name table and the feature number
// of every cell. Throws when a region lies outside the file.
struct TntView {
    int32_t width = 0, height = 0, tileCount = 0;
    std::vector<std::string> names;
    std::vector<uint16_t> cellFeatures;
    std::vector<uint16_t> tileNumbers;

    explicit TntView(const std::vector<uint8_t> &bytes)
    {
        auto u32 = [&](size_t at) {
            if (at + 4 > bytes.size())
                throw std::runtime_error("read past the end");
            return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                   uint32_t(bytes[at + 3]) << 24;
        };
        auto u16 = [&](size_t at) {
            if (at + 2 > bytes.size())
                throw std::runtime_error("read past the end");
            return uint16_t(bytes[at] | bytes[at + 1] << 8);
        };
        width = int32_t(u32(4));
        height = int32_t(u32(8));
        const size_t tileMap = u32(12), attributes = u32(16), graphics = u32(20), namesAt = u32(32);
        tileCount = int32_t(u32(24));
        const auto featureCount = u32(28);
        if (graphics + size_t(tileCount) * 1024 > bytes.size())
            throw std::runtime_error("tile graphics past the end");
        for (uint32_t i = 0; i < featureCount; ++i) {
            const size_t at = namesAt + 132 * i + 4;
            if (at + 128 > bytes.size())
                throw std::runtime_error("names past the end");
            std::string name(reinterpret_cast<const char *>(&bytes[at]), 128);
            names.push_back(name.substr(0, name.find('\0')));
        }
        for (int32_t i = 0; i < width * height; ++i)
            cellFeatures.push_back(u16(attributes + 4 * size_t(i) + 1));
        for (int32_t i = 0; i < (width / 2) * (height / 2); ++i)
            tileNumbers.push_back(u16(tileMap + 2 * size_t(i)));
    }
};

} // namespace demo_test

#endif
