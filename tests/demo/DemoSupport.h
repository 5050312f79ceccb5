// Helpers of the demo installation tests: an independent reading of the map file layout, so the
// generator's output is checked against the format rather than against itself.
#ifndef DEMO_SUPPORT_H
#define DEMO_SUPPORT_H

#include "hpiutil/Archive.h"
#include "tagen/Installation.h"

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

// One file of an archive, extracted through a file in `scratch`; empty when it cannot be read.
inline std::vector<uint8_t> archivedBytes(const std::filesystem::path &archive, const std::string &innerPath,
                                          const std::filesystem::path &scratch)
{
    const prospectra::Archive hpi = prospectra::Archive::open(archive);
    if (!hpi)
        return {};
    const auto out = scratch / "extracted";
    const bool ok = hpi.extractFile(innerPath.c_str(), out.c_str());
    return ok ? readBytes(out) : std::vector<uint8_t>{};
}

// The map's file of the given extension, from its archive or the loose maps folder.
inline std::vector<uint8_t> mapBytes(const std::filesystem::path &game, const prospectra::InstalledMap &map,
                                     const std::filesystem::path &scratch, const std::string &extension = ".tnt")
{
    const std::string file = map.plan.name + extension;
    if (map.plan.container == "maps")
        return readBytes(game / "maps" / file);
    return archivedBytes(game / map.plan.container, "maps\\" + file, scratch);
}

// The map as the console program's reader sees it: header fields, the name table and the feature number
// of every cell. Throws when a region lies outside the file.
struct TntView {
    int32_t width = 0, height = 0, tileCount = 0, seaLevel = 0;
    std::vector<std::string> names;
    std::vector<uint16_t> cellFeatures;
    std::vector<uint8_t> heights; // per cell, the first byte of its attributes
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
        seaLevel = int32_t(u32(36));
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
        for (int32_t i = 0; i < width * height; ++i) {
            cellFeatures.push_back(u16(attributes + 4 * size_t(i) + 1));
            heights.push_back(bytes[attributes + 4 * size_t(i)]);
        }
        for (int32_t i = 0; i < (width / 2) * (height / 2); ++i)
            tileNumbers.push_back(u16(tileMap + 2 * size_t(i)));
    }
};

// A map description (.ota) as its layout reads, line by line: "[name]" then "{" opens a section, "}" closes
// it, every other line is "name=value;". Leading tabs or blanks are indentation. Throws on any other line,
// so a file the game's editor could not have written fails here rather than in a later reader.
struct OtaView {
    struct Field {
        std::string section; // the path of the sections around it: "GlobalHeader/Schema 0/specials/special0"
        std::string name, value;
    };
    std::vector<Field> fields;       // in file order
    std::vector<std::string> lineEnds; // each line's: "\r\n" or "\n"

    explicit OtaView(const std::string &text)
    {
        std::vector<std::string> open;
        std::string pending; // a section name waiting for its "{"
        size_t at = 0;
        while (at < text.size()) {
            const size_t newline = text.find('\n', at);
            if (newline == std::string::npos)
                throw std::runtime_error("the last line has no line end");
            std::string line = text.substr(at, newline - at);
            at = newline + 1;
            const bool cr = !line.empty() && line.back() == '\r';
            lineEnds.push_back(cr ? "\r\n" : "\n");
            if (cr)
                line.pop_back();
            line.erase(0, line.find_first_not_of(" \t"));
            if (!pending.empty()) {
                if (line != "{")
                    throw std::runtime_error("no { after [" + pending + "]");
                open.push_back(pending);
                pending.clear();
            } else if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
                pending = line.substr(1, line.size() - 2);
            } else if (line == "}") {
                if (open.empty())
                    throw std::runtime_error("a } too many");
                open.pop_back();
            } else {
                const size_t equals = line.find('=');
                if (equals == std::string::npos || line.back() != ';')
                    throw std::runtime_error("not a field: " + line);
                std::string path;
                for (const auto &name : open)
                    path += (path.empty() ? "" : "/") + name;
                fields.push_back({path, line.substr(0, equals), line.substr(equals + 1, line.size() - equals - 2)});
            }
        }
        if (!open.empty() || !pending.empty())
            throw std::runtime_error("a section is not closed");
    }

    // The names of the fields of one section, in file order.
    std::vector<std::string> namesIn(const std::string &section) const
    {
        std::vector<std::string> names;
        for (const auto &f : fields)
            if (f.section == section)
                names.push_back(f.name);
        return names;
    }
    // The value of a field of one section; throws when the section has none.
    std::string value(const std::string &section, const std::string &name) const
    {
        for (const auto &f : fields)
            if (f.section == section && f.name == name)
                return f.value;
        throw std::runtime_error("no " + name + " in " + section);
    }
};

} // namespace demo_test

#endif
