#pragma once
// SHA-256 as `sha256sum` prints it, so that a user can check a map's identity with the system's own tool.
// The hashing is the platform's: Nettle on Linux, the Windows cryptography API (bcrypt) on Windows.
#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace prospectra {

class Sha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void add(std::span<const uint8_t> bytes);
    // The digest of everything added; the hash starts anew after it. Empty when the platform's hashing
    // failed (Windows can refuse it), never a wrong digest.
    std::optional<Digest> finish();

    struct State;

private:
    std::unique_ptr<State> m_state;
};

// 64 lower-case hex digits.
std::string hexOf(const Sha256::Digest &digest);

// The hex digest of bytes; empty when they cannot be hashed.
std::optional<std::string> sha256Hex(std::span<const uint8_t> bytes);
// The hex digest of a stream's bytes from where it stands to its end; empty when it cannot be read to the
// end or hashed.
std::optional<std::string> sha256Hex(std::istream &in);

} // namespace prospectra
