#include "tdf/FeatureDatabase.h"

#include <functional>

namespace {

uint32_t hashOf(std::string_view name) { return static_cast<uint32_t>(std::hash<std::string_view>()(name)); }

} // namespace

// The slot that holds `name`, or the empty slot where it belongs. The table is never full.
std::size_t FeatureDatabase::slotOf(std::string_view name, uint32_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &slot = m_slots[i];
        if (slot.record == 0 || (slot.hash == hash && m_keys[slot.record - 1] == name))
            return i;
    }
}

void FeatureDatabase::grow() {
    std::vector<Slot> old(m_slots.empty() ? 64 : m_slots.size() * 2);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot &slot : old) {
        if (slot.record == 0)
            continue;
        std::size_t i = slot.hash & mask;
        while (m_slots[i].record != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

FeatureRecord &FeatureDatabase::insert(std::string_view name) {
    if ((m_records.size() + 1) * 2 > m_slots.size())
        grow();
    const uint32_t hash = hashOf(name);
    Slot &slot = m_slots[slotOf(name, hash)];
    if (slot.record == 0) {
        m_keys.emplace_back(name);
        m_records.emplace_back();
        slot = Slot{hash, static_cast<uint32_t>(m_records.size())};
    }
    return m_records[slot.record - 1];
}

const FeatureRecord *FeatureDatabase::find(std::string_view name) const {
    if (m_slots.empty())
        return nullptr;
    const Slot &slot = m_slots[slotOf(name, hashOf(name))];
    return slot.record == 0 ? nullptr : &m_records[slot.record - 1];
}

FeatureDatabase &featureDatabase() {
    static FeatureDatabase database;
    return database;
}
