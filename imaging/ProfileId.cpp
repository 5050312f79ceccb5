#include "imaging/ProfileId.h"

namespace prospectra {

namespace {

// Byte i of a C string held in a std::string: its bytes up to the first zero, then zeros.
uint8_t cByte(const std::string &text, size_t i) {
    return i < text.size() ? uint8_t(text[i]) : uint8_t(0);
}

} // namespace

void ProfileId::reset() {
    m_bytes.fill(0);
    m_bytes[0] = uint8_t(kMagic & 0xFF);
    m_bytes[1] = uint8_t(kMagic >> 8);
}

void ProfileId::setMapName(const std::string &mapName) {
    bool ended = false;
    for (size_t i = 0; i < kNameBytes; ++i) {
        const uint8_t b = ended ? 0 : cByte(mapName, i);
        ended = ended || b == 0;
        m_bytes[3 + i] = b;
    }
}

bool ProfileId::isProfileOf(const std::string &mapName) const {
    if (magic() != kMagic)
        return false;
    for (size_t i = 0; i < kNameBytes; ++i) {
        const uint8_t stored = m_bytes[3 + i];
        if (stored != cByte(mapName, i))
            return false;
        if (stored == 0)
            return true;
    }
    return true;
}

} // namespace prospectra
