// Definition files come from any archive: scanning and parsing them must never crash or leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tdf/TDFParser.h"

using namespace prospectra;

namespace {

const FeatureFilter filters[] = {
    {"metal", "", "metal", 0},
    {"reclaimable", "1", "energy", 0},
    {"category", "steamvents", "", 0},
};

} // namespace

// The first byte picks the filter; the rest is the definition text (seeds alike).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
    FeatureFilter filter = filters[data[0] % 3];
    FeatureDatabase database;
    // A syntax error is an answer like any other.
    (void)parseFeatureFile(text, database, filter);
    return 0;
}
