#include "terrain/PlayerCounts.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace prospectra {

namespace {

// Counts beyond this are no game of the engine (ten players at most); ranges are cut there so that a range
// such as "1-2000000000" costs nothing.
constexpr long kLargestCount = 1000;

struct Reader {
    std::string_view text;
    size_t at = 0;

    void skipBlanks() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
    }
    bool done() {
        skipBlanks();
        return at == text.size();
    }
    bool number(long &value) {
        skipBlanks();
        const size_t first = at;
        value = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            value = std::min(value * 10 + (text[at] - '0'), kLargestCount + 1);
            ++at;
        }
        return at > first;
    }
    bool word(std::string_view w) {
        skipBlanks();
        if (text.size() - at < w.size())
            return false;
        for (size_t i = 0; i < w.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[at + i])) != w[i])
                return false;
        // A word ends where letters end: "2 tons" is no range.
        if (at + w.size() < text.size() && std::isalpha(static_cast<unsigned char>(text[at + w.size()])))
            return false;
        at += w.size();
        return true;
    }
    // "-", an en dash in UTF-8 or in the game's 8-bit text, or "to".
    bool rangeMark() {
        skipBlanks();
        if (text.substr(at, 1) == "-") return ++at, true;
        if (text.substr(at, 3) == "\xE2\x80\x93") return at += 3, true;
        if (text.substr(at, 1) == "\x96") return ++at, true;
        return word("to");
    }
    bool separator() {
        skipBlanks();
        if (at < text.size() && (text[at] == ',' || text[at] == '/' || text[at] == ';' || text[at] == '&'))
            return ++at, true;
        return word("or") || word("and");
    }
};

} // namespace

std::vector<int> listedPlayerCounts(std::string_view players) {
    Reader in{players};
    std::vector<int> counts;
    if (in.done())
        return {};
    for (;;) {
        long low = 0, high = 0;
        if (!in.number(low))
            return {};
        high = low;
        if (in.rangeMark() && !in.number(high))
            return {};
        if (high < low)
            std::swap(low, high);
        for (long n = low; n <= std::min(high, kLargestCount); ++n)
            counts.push_back(int(n));
        if (in.done())
            break;
        // Numbers may follow one another with blanks alone ("2 4").
        if (in.separator() && in.done())
            break; // "2, 4," ends with its list
    }
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    return counts;
}

std::vector<int> usablePlayerCounts(std::string_view players, size_t startCount) {
    std::vector<int> usable;
    for (int n : listedPlayerCounts(players))
        if (n >= 2 && size_t(n) <= startCount)
            usable.push_back(n);
    return usable;
}

} // namespace prospectra
