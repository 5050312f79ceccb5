/*
 * Computes SHA-256 through the Windows cryptography API. Adding and finishing both go through
 * State::ready, which opens what is missing; once a step fails, further input is ignored until
 * finish reports it and resets.
 */
#include "digest/Sha256.h"

#include <windows.h>

#include <bcrypt.h>

namespace prospectra {

// The hash object is made on the first use and again after each digest; a failure at any step is kept
// until the digest, which then reports none.
struct Sha256::State {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    bool failed = false;

    bool ready() {
        if (failed)
            return false;
        if (!algorithm && !BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
            algorithm = nullptr;
            // The assignment yields true, so this records the failure and returns false.
            return !(failed = true);
        }
        if (!hash && !BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0))) {
            hash = nullptr;
            return !(failed = true);
        }
        return true;
    }
    void dropHash() {
        if (hash)
            BCryptDestroyHash(hash);
        hash = nullptr;
        // The next digest may try again; the algorithm handle stays open for it.
        failed = false;
    }
    ~State() {
        // The hash goes before the provider it was created from.
        dropHash();
        if (algorithm)
            BCryptCloseAlgorithmProvider(algorithm, 0);
    }
};

Sha256::Sha256() : m_state(std::make_unique<State>()) {}

Sha256::~Sha256() = default;

void Sha256::add(std::span<const uint8_t> bytes) {
    while (!bytes.empty() && m_state->ready()) {
        // The API takes a 32-bit length, so 2.5 GiB goes in as 1, 1 and 0.5 GiB.
        const ULONG part = ULONG(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!BCRYPT_SUCCESS(BCryptHashData(m_state->hash, const_cast<PUCHAR>(bytes.data()), part, 0)))
            m_state->failed = true;
        bytes = bytes.subspan(part);
    }
}

std::optional<Sha256::Digest> Sha256::finish() {
    Digest digest;
    const bool made = m_state->ready() && BCRYPT_SUCCESS(BCryptFinishHash(m_state->hash, digest.data(), ULONG(digest.size()), 0));
    // Needed after success too, as a finished hash object takes no more data.
    m_state->dropHash();
    if (!made)
        return std::nullopt;
    return digest;
}

} // namespace prospectra
