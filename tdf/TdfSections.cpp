/*
 * Reads TDF text into a tree of named sections, with fields and child sections kept in the order
 * they appear. The recursion shares one lexer, so each level carries on where the inner one
 * stopped. A syntax error at any depth discards the whole tree. Lookups ignore ASCII case and take
 * the first match; section lookups return pointers into the tree, which must outlive them.
 */
#include "tdf/TdfSections.h"

#include "base/AsciiCase.h"
#include "tdf/TDFLexer.h"

namespace prospectra {

namespace {

// Sections nest four deep in a map's .ota (header, schema, specials, special); the bound keeps a hostile
// file from recursing without end.
constexpr int kMaxDepth = 16;

// Fields and sections up to the closing brace (or the end of the text at the top).
bool readBody(TDFLexer &lexer, TdfSection &into, int depth) {
    // The top level is 0, so sections nested 16 deep are read and a 17th fails the whole text.
    if (depth > kMaxDepth)
        return false;
    for (;;) {
        const int token = lexer.nextToken();
        if (token == TDFEnd)
            return depth == 0;
        if (token == '}')
            return depth > 0;
        if (token == ';')
            continue;
        if (token == TDFSection) {
            TdfSection section;
            section.name = std::string(lexer.text());
            if (lexer.nextToken() != '{' || !readBody(lexer, section, depth + 1))
                return false;
            into.children.push_back(std::move(section));
            continue;
        }
        if (token != TDFWord && token != TDFText && token != TDFNumber)
            return false;
        std::string name(lexer.text());
        if (lexer.nextToken() != '=')
            return false;
        const char *first = nullptr;
        const char *last = nullptr;
        // A value may span several tokens and is cut from the source between the first and the
        // last: a = b=c; gives "b=c". The lexer supplies a forgotten ";" at the newline, which
        // ends the loop too.
        for (int part = lexer.nextToken(); part != ';'; part = lexer.nextToken()) {
            if (part == TDFEnd || part == '}' || part == '{')
                return false;
            const std::string_view bytes = lexer.tokenText();
            if (!first)
                first = bytes.data();
            last = bytes.data() + bytes.size();
        }
        into.fields.emplace_back(std::move(name), first ? std::string(first, last) : std::string());
    }
}

} // namespace

const TdfSection *TdfSection::child(std::string_view wanted) const {
    for (const TdfSection &section : children)
        if (sameIgnoringAsciiCase(section.name, wanted))
            return &section;
    return nullptr;
}

std::optional<std::string> TdfSection::field(std::string_view wanted) const {
    for (const auto &[name, value] : fields)
        if (sameIgnoringAsciiCase(name, wanted))
            return value;
    return std::nullopt;
}

std::optional<TdfSection> readTdfSections(std::string_view text) {
    TdfSection file;
    TDFLexer lexer(text);
    if (!readBody(lexer, file, 0))
        return std::nullopt;
    return file;
}

// Depth first: a match nested inside an earlier section wins over a later sibling, and the
// starting section itself is not tested.
const TdfSection *findTdfSection(const TdfSection &in, std::string_view wanted) {
    for (const TdfSection &section : in.children) {
        if (sameIgnoringAsciiCase(section.name, wanted))
            return &section;
        if (const TdfSection *found = findTdfSection(section, wanted))
            return found;
    }
    return nullptr;
}

} // namespace prospectra
