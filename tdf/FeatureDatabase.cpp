#include "tdf/FeatureDatabase.h"

FeatureRecord &FeatureDatabase::insert(std::string_view name) {
    const auto entry = m_entries.find(name);
    if (entry != m_entries.end())
        return entry->second;
    return m_entries.emplace(std::string(name), FeatureRecord{}).first->second;
}

const FeatureRecord *FeatureDatabase::find(std::string_view name) const {
    const auto entry = m_entries.find(name);
    return entry == m_entries.end() ? nullptr : &entry->second;
}

FeatureDatabase &featureDatabase() {
    static FeatureDatabase database;
    return database;
}
