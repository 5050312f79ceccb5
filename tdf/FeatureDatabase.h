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
    FeatureDatabase() = default;
    ~FeatureDatabase();
    FeatureDatabase(const FeatureDatabase &) = delete;
    FeatureDatabase &operator=(const FeatureDatabase &) = delete;

    // The entry of `name`; a new one (empty name, weight 0) when absent, the existing one unchanged otherwise.
    FeatureRecord &insert(std::string_view name);
    // The entry of exactly this name (case and length count), or null.
    const FeatureRecord *find(std::string_view name) const;
    std::size_t size() const { return m_size; }

private:
    // Only exact lookups and the size are asked for, so entries need no order. The catalogue enters tens of
    // thousands of definitions and the profiling pass looks one name up per feature cell: an open-addressing
    // table of entry numbers with part of each name's hash. Entries and large tables live in blocks of
    // large pages, and entries never move: fresh memory taken page by page costs a fault per 4 KiB, which
    // on a virtual machine costs more than entering the definitions.
    struct Entry {
        std::string key; // the caller names the record itself
        FeatureRecord record;
    };
    struct Slot {
        uint32_t hash;
        uint32_t entry; // the entry's number plus one; 0 for an empty slot
    };
    static constexpr std::size_t chunkEntries();
    static Slot *allocateSlots(std::size_t count);
    static void releaseSlots(Slot *slots, std::size_t count);
    Entry &entry(std::size_t number) const;
    std::size_t slotOf(std::string_view name, uint32_t hash) const;
    void grow();

    std::vector<Entry *> m_chunks;
    std::size_t m_size = 0;
    Slot *m_slots = nullptr;
    std::size_t m_slotCount = 0; // a power of two; the table is at most half full
};

// The console program's one database, alive from program start to program end.
FeatureDatabase &featureDatabase();
