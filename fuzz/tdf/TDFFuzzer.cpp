// Definition files come from any archive: scanning and parsing them must never crash or leak, and the
// scanner must find the same tokens whether a line sits whole in its buffer, arrives a few bytes at a time,
// or is read straight from memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

#include "console/xGeneral.h"
#include "tdf/TDFParser.h"
#include "tests/common/TrickleLexer.h"

namespace {

class Discard : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

bool setUp() {
    static Discard discard;
    std::cerr.rdbuf(&discard); // one error line per rejected input would drown the fuzzer's own output
    std::cout.rdbuf(&discard);
    TDFLexer::setFatalErrorsThrow(true); // an overlong token ends the input, not the fuzzer
    return true;
}

std::string tokens(TDFLexer &lexer) {
    std::string out;
    try {
        for (int code = lexer.nextToken(); code != TDFEnd; code = lexer.nextToken()) {
            out += std::to_string(code) + ' ' + std::to_string(lexer.lineNumber()) + ' ';
            out += lexer.tokenText();
            out += '\n';
        }
    } catch (const TDFLexerFatal &fatal) {
        out += fatal.what();
    }
    return out;
}

// The same tokens from a stream read in blocks, one read a few bytes at a time, and the text in memory
// (which ends at its first zero byte).
void compareScans(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::istringstream whole{std::string(text)}, trickled{std::string(text)};
    TDFLexer lexer(&whole);
    TrickleLexer trickle(&trickled);
    TDFLexer inMemory(text);
    const std::string expected = tokens(lexer);
    if (tokens(trickle) != expected || tokens(inMemory) != expected)
        std::abort();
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
    compareScans(text);
    FeatureFilter filter = filters[data[0] % 3];
    const bool debug = data[0] & 4;
    FeatureDatabase database;
    try {
        parseFeatureFile(text, database, filter, debug);
    } catch (const xGeneral &) {
    } catch (const TDFLexerFatal &) {
    }
    return 0;
}
