// Definition files come from any archive: scanning and parsing them must never crash or leak.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <streambuf>
#include <string_view>

#include "base/xGeneral.h"
#include "tdf/TDFParser.h"

namespace {

class Discard : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

bool setUp() {
    static Discard discard;
    std::cerr.rdbuf(&discard); // one error line per rejected input would drown the fuzzer's own output
    std::cout.rdbuf(&discard);
    return true;
}

const FeatureFilter filters[] = {
    {"metal", "", "metal", 0},
    {"reclaimable", "1", "energy", 0},
    {"category", "steamvents", "", 0},
};

} // namespace

// The first byte picks the filter and the debug setting; the rest is the definition text (seeds alike).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
    FeatureFilter filter = filters[data[0] % 3];
    FeatureDatabase database;
    try {
        parseFeatureFile(text, database, filter, (data[0] & 4) != 0);
    } catch (const xGeneral &) {
    }
    return 0;
}
