/*
 * Checks the SHA-256 hasher against known digests and against itself. digestOf feeds a text to one
 * Sha256 in pieces of a chosen size and turns the digest into hex, while the stream tests go
 * through sha256Hex. The table in vectors is also read by index: entry 0 must stay the empty text
 * and entry 1 "abc".
 */
#include "digest/Sha256.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using prospectra::Sha256;

std::span<const uint8_t> bytesOf(const std::string &text) {
    return {reinterpret_cast<const uint8_t *>(text.data()), text.size()};
}

// The last piece may be shorter than pieceSize. An empty text skips the loop, so finish runs
// without any add. A pieceSize of 0 would never advance.
std::string digestOf(const std::string &text, std::size_t pieceSize) {
    Sha256 hash;
    for (std::size_t at = 0; at < text.size(); at += pieceSize)
        hash.add(bytesOf(text.substr(at, pieceSize)));
    const auto digest = hash.finish();
    return digest ? prospectra::hexOf(*digest) : "failed";
}

struct Vector {
    std::string text;
    const char *digest;
};

// The standard's own examples.
const std::vector<Vector> &vectors() {
    static const std::vector<Vector> all{
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    return all;
}

TEST(Sha256Test, GivesTheStandardDigestWhateverPiecesTheBytesComeIn) {
    for (const Vector &vector : vectors()) {
        for (const std::size_t piece : {std::size_t(1), std::size_t(63), std::size_t(64), std::size_t(65), std::size_t(1000000)})
            EXPECT_EQ(digestOf(vector.text, piece), vector.digest) << vector.text.size() << " bytes in pieces of " << piece;
    }
}

TEST(Sha256Test, BlockEdgesAgreeAcrossPieceSizes) {
    // 55, 56 and 64 bytes put the length field in the last block or in a block of its own.
    for (const std::size_t length : {55, 56, 63, 64, 65, 119, 120, 128}) {
        const std::string text(length, 'q');
        const std::string whole = digestOf(text, length);
        // A digest that could not be made comes back as "failed", 6 characters, so two failures
        // cannot pass here as equal digests.
        EXPECT_EQ(whole.size(), 64u);
        for (const std::size_t piece : {1, 7, 32})
            EXPECT_EQ(digestOf(text, piece), whole) << length;
    }
}

TEST(Sha256Test, StartsAnewAfterADigest) {
    Sha256 hash;
    hash.add(bytesOf("something else"));
    ASSERT_TRUE(hash.finish());
    // No reset comes between finish and this add: "something else" must leave no trace in the
    // second digest.
    hash.add(bytesOf("abc"));
    const auto digest = hash.finish();
    ASSERT_TRUE(digest);
    EXPECT_EQ(prospectra::hexOf(*digest), vectors()[1].digest);
}

TEST(Sha256Test, HashesAStreamFromWhereItStandsToItsEnd) {
    std::istringstream in("skip:" + std::string(200000, 'a'));
    // "skip:" is 5 bytes, so exactly the 200000 letters are left.
    in.seekg(5);
    std::istringstream expected(std::string(200000, 'a'));
    const auto fromStart = prospectra::sha256Hex(expected);
    ASSERT_TRUE(fromStart);
    EXPECT_EQ(prospectra::sha256Hex(in), fromStart);
    std::istringstream empty;
    EXPECT_EQ(prospectra::sha256Hex(empty), vectors()[0].digest);
}

TEST(Sha256Test, AStreamThatCannotBeReadHasNoDigest) {
    std::istringstream in("abc");
    in.setstate(std::ios::badbit);
    EXPECT_FALSE(prospectra::sha256Hex(in));
}

} // namespace
