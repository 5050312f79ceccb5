// Wine's text registry files (a prefix's system.reg): the one string value a caller asks for.
#ifndef GAMESEARCH_WINEREGISTRY_H
#define GAMESEARCH_WINEREGISTRY_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prospectra {

// Reads a system.reg handed over in pieces of any size, line by line, for the plain string value `name`
// under each of a few keys. It keeps only the line being read (its first kMaxLineBytes; a longer line
// holds no path a caller could use) and the values found, so a prefix's registry of any size is read in
// one pass, and the reading can stop as soon as every key has been passed.
class WineRegistryReader {
public:
    static constexpr size_t kMaxLineBytes = 64 * 1024;

    // Keys are paths below the hive root written with single backslashes ("Software\Microsoft\...").
    WineRegistryReader(std::vector<std::string> keys, std::string name);

    // The next bytes of the file. False once nothing that follows can change the answers.
    bool feed(std::string_view bytes);
    // The end of the file: the last line may lack its line feed.
    void finish();

    // The value under keys[index], as wineRegistryString tells; valid after finish() or a false feed().
    const std::optional<std::string> &value(size_t index) const { return m_keys[index].value; }

private:
    enum class State { unseen, reading, decided };
    struct Key {
        std::string path;
        State state = State::unseen;
        std::optional<std::string> value;
    };

    void readLine(std::string_view line);
    void leaveKey();

    std::vector<Key> m_keys;
    std::string m_name;
    std::string m_partial; // the start of a line whose end has not come yet
    std::string m_text;    // a name or value read out of a line
    bool m_headerSeen = false;
    bool m_done = false;
    size_t m_undecided;
    Key *m_current = nullptr;
};

// The text, in UTF-8, of the plain string value `name` under `key`, a path below the file's hive root
// written with single backslashes ("Software\Microsoft\..."). Key and value names match without regard
// to case. Nothing when the text does not start with Wine's header, when the key or the value is absent,
// when the value is of another kind (expandable, number, binary), or when its escapes are broken.
std::optional<std::string> wineRegistryString(std::string_view text, std::string_view key, std::string_view name);

} // namespace prospectra

#endif
