/*
 * Pulls Steam's library folders out of KeyValues text. A tokenizer splits the text into strings
 * and braces, and one loop reads them in pairs: a key, then either a value or an opening brace
 * that puts the key on a stack of open blocks. That stack and the key decide whether a value names
 * a folder. The folders are returned only when the text ends with every block closed, so a bad
 * token discards those already gathered.
 */
#include "gamesearch/SteamLibraries.h"

#include "base/AsciiCase.h"

#include <algorithm>

namespace prospectra {

namespace {

// libraryfolders > number > apps > application: four levels; anything far deeper is not this file.
constexpr size_t kMaxDepth = 16;

enum class Token { Text, Open, Close, End, Broken };

class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : m_text(text) {}

    Token next(std::string &text)
    {
        skipBlanksAndComments();
        // A platform condition such as [$WIN32] after a value is neither a key nor a value.
        while (m_at < m_text.size() && m_text[m_at] == '[') {
            size_t end = m_text.find(']', m_at);
            if (end == std::string_view::npos)
                return Token::Broken;
            m_at = end + 1;
            skipBlanksAndComments();
        }
        if (m_at >= m_text.size())
            return Token::End;
        char c = m_text[m_at];
        if (c == '\0')
            return Token::Broken;
        if (c == '{' || c == '}') {
            ++m_at;
            return c == '{' ? Token::Open : Token::Close;
        }
        return c == '"' ? quoted(text) : bare(text);
    }

private:
    void skipBlanksAndComments()
    {
        while (m_at < m_text.size()) {
            char c = m_text[m_at];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++m_at;
            } else if (m_text.substr(m_at, 2) == "//") {
                size_t end = m_text.find('\n', m_at);
                // A comment on the last line may lack a line feed and then runs to the end of the
                // text.
                m_at = end == std::string_view::npos ? m_text.size() : end + 1;
            } else {
                return;
            }
        }
    }

    Token quoted(std::string &text)
    {
        text.clear();
        for (++m_at; m_at < m_text.size(); ++m_at) {
            char c = m_text[m_at];
            if (c == '"') {
                ++m_at;
                return Token::Text;
            }
            if (c == '\0')
                return Token::Broken;
            if (c == '\\' && m_at + 1 < m_text.size()) {
                char escaped = m_text[++m_at];
                switch (escaped) {
                case 'n': text += '\n'; break;
                case 't': text += '\t'; break;
                case '\\': case '"': text += escaped; break;
                // An unknown escape keeps its backslash, so D:\Steam reads the same whether the
                // file has one backslash or two.
                default: text += '\\'; text += escaped; break;
                }
                continue;
            }
            text += c;
        }
        return Token::Broken;
    }

    Token bare(std::string &text)
    {
        size_t start = m_at;
        // The length is given because the list ends in a NUL, where the constructor from a plain
        // literal would stop counting.
        constexpr std::string_view kEnds(" \t\r\n{}\"\0", 8);
        while (m_at < m_text.size() && kEnds.find(m_text[m_at]) == std::string_view::npos)
            ++m_at;
        text.assign(m_text.substr(start, m_at - start));
        return Token::Text;
    }

    std::string_view m_text;
    size_t m_at = 0;
};

bool isNumber(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isLibraryList(const std::vector<std::string> &blocks)
{
    return !blocks.empty() && prospectra::sameIgnoringAsciiCase(blocks[0], "libraryfolders");
}

} // namespace

std::vector<std::string> steamLibraryFolders(std::string_view text)
{
    std::vector<std::string> folders;
    std::vector<std::string> blocks; // the keys of the open blocks, outermost first
    Tokenizer tokens(text);
    std::string key, value;
    for (;;) {
        Token token = tokens.next(key);
        if (token == Token::End && blocks.empty())
            return folders;
        // With no block open, a closing brace falls through to the rejection below, as does the
        // end of the text inside a block.
        if (token == Token::Close && !blocks.empty()) {
            blocks.pop_back();
            continue;
        }
        if (token != Token::Text)
            return {};
        token = tokens.next(value);
        if (token == Token::Open) {
            if (blocks.size() == kMaxDepth)
                return {};
            blocks.push_back(key);
            continue;
        }
        if (token != Token::Text)
            return {};
        // In "libraryfolders" { "0" { "path" "/games" } } the stack holds libraryfolders and 0
        // when path is read, so the value counts; a "path" nested deeper finds a longer stack and
        // is passed over.
        bool current = blocks.size() == 2 && isLibraryList(blocks) && isNumber(blocks[1]) &&
                       prospectra::sameIgnoringAsciiCase(key, "path");
        // Here the folder is the numbered value itself, as in "libraryfolders" { "1" "/games" },
        // with one block open.
        bool older = blocks.size() == 1 && isLibraryList(blocks) && isNumber(key);
        if ((current || older) && !value.empty())
            folders.push_back(value);
    }
}

} // namespace prospectra
