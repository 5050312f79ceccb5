/*
 * Turns bytes or a whole stream into a hex SHA-256 text on top of the platform's Sha256 class.
 */
#include "digest/Sha256.h"

namespace prospectra {

std::string hexOf(const Sha256::Digest &digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const uint8_t byte : digest) {
        // High half first: 175 gives 10 and 15, hence "af".
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

std::optional<std::string> sha256Hex(std::span<const uint8_t> bytes) {
    Sha256 hash;
    hash.add(bytes);
    const std::optional<Sha256::Digest> digest = hash.finish();
    if (!digest)
        return std::nullopt;
    return hexOf(*digest);
}

std::optional<std::string> sha256Hex(std::istream &in) {
    Sha256 hash;
    std::array<char, 1 << 16> buffer;
    while (in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        // The last read usually comes up short, so only the count actually read is hashed.
        const std::streamsize got = in.gcount();
        hash.add({reinterpret_cast<const uint8_t *>(buffer.data()), std::size_t(got)});
    }
    // That short read also sets the fail bit, so the test is for reaching the end, not for
    // failure.
    if (in.bad() || !in.eof())
        return std::nullopt;
    const std::optional<Sha256::Digest> digest = hash.finish();
    if (!digest)
        return std::nullopt;
    return hexOf(*digest);
}

} // namespace prospectra
