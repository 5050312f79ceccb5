#pragma once
// The 12 bytes a profile picture hides in its own pixels, so that a later run can tell whether the picture
// already profiles the same map: magic 4660 (little-endian), the text line count, the first 9 bytes of
// the map name (zero-filled when shorter, no terminator when 9 or longer).
#include <array>
#include <cstdint>
#include <string>

namespace prospectra {

class ProfileId {
public:
    static constexpr int32_t kSize = 12;
    static constexpr uint16_t kMagic = 4660;
    static constexpr size_t kNameBytes = 9;

    ProfileId() { reset(); }
    // Magic 4660, line count 0, nine zero bytes.
    void reset();

    uint16_t magic() const { return uint16_t(m_bytes[0] | (m_bytes[1] << 8)); }
    uint8_t lineCount() const { return m_bytes[2]; }
    void setLineCount(uint8_t count) { m_bytes[2] = count; }
    // Where the next label goes: 8 x the count taken as a signed 8-bit number (counts 128..255 lie above
    // the picture).
    int32_t labelY() const { return 8 * int32_t(int8_t(m_bytes[2])); }
    // One more label line; wraps from 255 to 0.
    void nextLine() { ++m_bytes[2]; }

    // Copies the first 9 bytes of the name in the manner of strncpy.
    void setMapName(const std::string &mapName);
    // Magic 4660 and the stored name equal to the map name in the manner of strncmp over 9 bytes.
    bool isProfileOf(const std::string &mapName) const;

    uint8_t *data() { return m_bytes.data(); }
    const uint8_t *data() const { return m_bytes.data(); }

private:
    std::array<uint8_t, kSize> m_bytes{};
};

} // namespace prospectra
