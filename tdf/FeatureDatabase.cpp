#include "tdf/FeatureDatabase.h"

#include <functional>
#include <new>

#include "base/LargeBlocks.h"

namespace {

constexpr std::size_t kLargePage = platform::largePageSize;
// A game's catalogue holds a few thousand definitions: they stay in ordinary pages, which a large page
// would outweigh. Beyond them the table takes a large page at once instead of growing through sizes that
// would each be faulted in page by page, and further entries fill large pages.
constexpr std::size_t kFirstSlots = 64;
constexpr std::size_t kSmallSlotsLimit = 8192;
constexpr std::size_t kFirstChunkEntries = kSmallSlotsLimit / 2;

uint32_t hashOf(std::string_view name) { return static_cast<uint32_t>(std::hash<std::string_view>()(name)); }

} // namespace

// Entries after the first chunk fill large pages, one chunk after another.
constexpr std::size_t FeatureDatabase::chunkEntries() { return kLargePage / sizeof(Entry); }

// Small tables come from the heap, large ones in large pages.
FeatureDatabase::Slot *FeatureDatabase::allocateSlots(std::size_t count) {
    if (count * sizeof(Slot) < kLargePage)
        return static_cast<Slot *>(platform::allocateZeroed(count * sizeof(Slot)));
    return static_cast<Slot *>(platform::allocateLargePages(count * sizeof(Slot)));
}

void FeatureDatabase::releaseSlots(Slot *slots, std::size_t count) {
    if (count * sizeof(Slot) < kLargePage)
        platform::releaseZeroed(slots);
    else
        platform::releaseLargePages(slots, count * sizeof(Slot));
}

FeatureDatabase::~FeatureDatabase() {
    for (std::size_t i = 0; i < m_size; ++i)
        entry(i).~Entry();
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        if (i == 0)
            platform::releaseZeroed(m_chunks[i]);
        else
            platform::releaseLargePages(m_chunks[i], kLargePage);
    }
    releaseSlots(m_slots, m_slotCount);
}

FeatureDatabase::Entry &FeatureDatabase::entry(std::size_t number) const {
    if (number < kFirstChunkEntries)
        return m_chunks[0][number];
    number -= kFirstChunkEntries;
    return m_chunks[1 + number / chunkEntries()][number % chunkEntries()];
}

// The slot that holds `name`, or the empty slot where it belongs. The table is never full.
std::size_t FeatureDatabase::slotOf(std::string_view name, uint32_t hash) const {
    const std::size_t mask = m_slotCount - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &slot = m_slots[i];
        if (slot.entry == 0 || (slot.hash == hash && entry(slot.entry - 1).key == name))
            return i;
    }
}

void FeatureDatabase::grow() {
    std::size_t count = m_slotCount == 0 ? kFirstSlots : m_slotCount * 2;
    if (count > kSmallSlotsLimit && count * sizeof(Slot) < kLargePage)
        count = kLargePage / sizeof(Slot);
    Slot *slots = allocateSlots(count);
    const std::size_t mask = count - 1;
    for (std::size_t i = 0; i < m_slotCount; ++i) {
        const Slot &slot = m_slots[i];
        if (slot.entry == 0)
            continue;
        std::size_t at = slot.hash & mask;
        while (slots[at].entry != 0)
            at = (at + 1) & mask;
        slots[at] = slot;
    }
    releaseSlots(m_slots, m_slotCount);
    m_slots = slots;
    m_slotCount = count;
}

FeatureRecord &FeatureDatabase::insert(std::string_view name) {
    if ((m_size + 1) * 2 > m_slotCount)
        grow();
    const uint32_t hash = hashOf(name);
    Slot &slot = m_slots[slotOf(name, hash)];
    if (slot.entry != 0)
        return entry(slot.entry - 1).record;
    if (m_chunks.empty() || m_size == kFirstChunkEntries + (m_chunks.size() - 1) * chunkEntries()) {
        m_chunks.reserve(m_chunks.size() + 1);
        void *chunk = m_chunks.empty() ? platform::allocateZeroed(kFirstChunkEntries * sizeof(Entry))
                                       : platform::allocateLargePages(kLargePage);
        m_chunks.push_back(static_cast<Entry *>(chunk));
    }
    Entry *made = new (&entry(m_size)) Entry{std::string(name), FeatureRecord{}};
    ++m_size;
    slot = Slot{hash, static_cast<uint32_t>(m_size)};
    return made->record;
}

const FeatureRecord *FeatureDatabase::find(std::string_view name) const {
    if (m_size == 0)
        return nullptr;
    const Slot &slot = m_slots[slotOf(name, hashOf(name))];
    return slot.entry == 0 ? nullptr : &entry(slot.entry - 1).record;
}

FeatureDatabase &featureDatabase() {
    static FeatureDatabase database;
    return database;
}
