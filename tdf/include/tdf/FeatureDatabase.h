#pragma once
// The features that matched the filter, one entry per name, with the weight of their markers.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace prospectra {

struct FeatureRecord {
    std::string name; // as written between the brackets of the section header
    int32_t weight = 0;
};

class FeatureDatabase {
public:
    FeatureDatabase() = default;
    FeatureDatabase(const FeatureDatabase &) = delete;
    FeatureDatabase &operator=(const FeatureDatabase &) = delete;

    // The entry of `name`; a new one (empty name, weight 0) when absent, the existing one unchanged otherwise.
    FeatureRecord &insert(std::string_view name);
    // The entry of exactly this name (case and length count), or null.
    const FeatureRecord *find(std::string_view name) const;
    std::size_t size() const { return m_entries.size(); }

private:
    // Only exact lookups and the size are asked for, so entries need no order. Names are looked up as they
    // stand in the definition text and the map, without a copy.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    std::unordered_map<std::string, FeatureRecord, NameHash, std::equal_to<>> m_entries;
};

} // namespace prospectra
