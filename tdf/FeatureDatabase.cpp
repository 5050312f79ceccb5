/*
 * Looks records up by exact name in a hash map, whose growth leaves references already handed out
 * valid.
 */
#include "tdf/FeatureDatabase.h"

namespace prospectra {

FeatureRecord &FeatureDatabase::insert(std::string_view name) {
    if (auto found = m_entries.find(name); found != m_entries.end())
        return found->second;
    // The key is copied only for a new name.
    return m_entries.emplace(std::string(name), FeatureRecord{}).first->second;
}

const FeatureRecord *FeatureDatabase::find(std::string_view name) const {
    const auto found = m_entries.find(name);
    return found == m_entries.end() ? nullptr : &found->second;
}

} // namespace prospectra
