/*
 * Computes SHA-256 with Nettle, whose context stays inside State and out of the header.
 */
#include "digest/Sha256.h"

#include <nettle/sha2.h>

namespace prospectra {

struct Sha256::State {
    sha256_ctx context;
};

Sha256::Sha256() : m_state(std::make_unique<State>()) { sha256_init(&m_state->context); }

// Defined here because unique_ptr can delete State only where the type is complete.
Sha256::~Sha256() = default;

void Sha256::add(std::span<const uint8_t> bytes) {
    if (!bytes.empty())
        sha256_update(&m_state->context, bytes.size(), bytes.data());
}

std::optional<Sha256::Digest> Sha256::finish() {
    Digest digest;
    sha256_digest(&m_state->context, digest.size(), digest.data()); // starts the hash anew
    return digest;
}

} // namespace prospectra
