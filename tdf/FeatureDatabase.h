#pragma once
// The features that matched the filter, one entry per name, with the weight of their markers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FeatureRecord {
    std::string name; // as written between the brackets of the section header
    int32_t weight = 0;
};

class FeatureDatabase {
public:
    // The entry of `name`; a new one (empty name, weight 0) when absent, the existing one unchanged otherwise.
    // The reference holds until the next insert.
    FeatureRecord &insert(std::string_view name);
    // The entry of exactly this name (case and length count), or null.
    const FeatureRecord *find(std::string_view name) const;
    std::size_t size() const { return m_records.size(); }

private:
    // Only exact lookups and the size are asked for, so entries need no order. The catalogue enters tens of
    // thousands of definitions and the profiling pass looks one name up per feature cell: an open-addressing
    // table of record numbers with part of each name's hash, beside the records, touches little memory.
    struct Slot {
        uint32_t hash = 0;
        uint32_t record = 0; // the record's index plus one; 0 for an empty slot
    };
    std::size_t slotOf(std::string_view name, uint32_t hash) const;
    void grow();

    std::vector<std::string> m_keys; // the key of each record, which the caller may not have named yet
    std::vector<FeatureRecord> m_records;
    std::vector<Slot> m_slots; // a power of two in size, at most half full
};

// The console program's one database, alive from program start to program end.
FeatureDatabase &featureDatabase();
