#include "tdf/FeatureDatabase.h"

FeatureRecord &FeatureDatabase::insert(const std::string &name) { return m_entries[name]; }

const FeatureRecord *FeatureDatabase::find(const std::string &name) const {
    const auto entry = m_entries.find(name);
    return entry == m_entries.end() ? nullptr : &entry->second;
}

FeatureDatabase &featureDatabase() {
    static FeatureDatabase database;
    return database;
}
