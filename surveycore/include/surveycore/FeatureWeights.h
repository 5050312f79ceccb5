#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tdf/FeatureDatabase.h"

namespace prospectra {

// The matching record and marker weight of each feature number of a map, looked up in the database on the
// number's first use: the same answer as a lookup per cell, as neither the names nor the database change
// while the cells are visited.
class FeatureWeights {
public:
    FeatureWeights(const std::vector<std::string> &names, const FeatureDatabase &database)
        : m_names(names), m_database(database), m_state(names.size(), kUnknown), m_records(names.size()),
          m_weights(names.size()) {}

    // The weight of the feature on a cell, or null when the cell holds none that matched.
    const float *of(uint16_t number) { return matched(number) ? &m_weights[number] : nullptr; }

    // The record of the feature on a cell, or null when the cell holds none that matched.
    const FeatureRecord *record(uint16_t number) { return matched(number) ? m_records[number] : nullptr; }

private:
    bool matched(uint16_t number) {
        if (number >= m_state.size())
            return false;
        if (m_state[number] == kUnknown) {
            const std::string &name = m_names[number];
            const FeatureRecord *found = name.empty() ? nullptr : m_database.find(name);
            m_state[number] = found ? kMatched : kNone;
            if (found) {
                m_records[number] = found;
                m_weights[number] = float(found->weight);
            }
        }
        return m_state[number] == kMatched;
    }

    enum : uint8_t { kUnknown, kNone, kMatched };
    const std::vector<std::string> &m_names;
    const FeatureDatabase &m_database;
    std::vector<uint8_t> m_state;
    std::vector<const FeatureRecord *> m_records;
    std::vector<float> m_weights;
};

} // namespace prospectra
