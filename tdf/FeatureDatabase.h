#pragma once
// The features that matched the filter, one entry per name, with the weight of their markers.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct FeatureRecord {
    std::string name; // as written between the brackets of the section header
    int32_t weight = 0;
};

class FeatureDatabase {
public:
    // The entry of `name`; a new one (empty name, weight 0) when absent, the existing one unchanged otherwise.
    FeatureRecord &insert(const std::string &name);
    // The entry of exactly this name (case and length count), or null.
    const FeatureRecord *find(const std::string &name) const;
    std::size_t size() const { return m_entries.size(); }

private:
    // std::string compares bytes as unsigned values, the shorter of two prefixes first.
    std::map<std::string, FeatureRecord, std::less<>> m_entries;
};

// The console program's one database, alive from program start to program end.
FeatureDatabase &featureDatabase();
