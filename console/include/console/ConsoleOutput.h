#pragma once
// Every message of the console program is one line, written and flushed at once, so that the lines of
// both streams keep their order when a batch file or a test captures them.
#include <iostream>
#include <string_view>

namespace prospectra {

inline void printLine(std::ostream &stream, std::string_view text) {
    stream << text << '\n';
    stream.flush();
}
inline void outLine(std::string_view text) { printLine(std::cout, text); }
inline void errLine(std::string_view text) { printLine(std::cerr, text); }

} // namespace prospectra
