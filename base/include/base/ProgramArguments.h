#pragma once
// The command line as UTF-8, taken once at the start of a program's main(). Windows hands main() its
// arguments in the ANSI code page, where a letter outside it (a folder "地图" on a German system) is lost;
// there they come from the wide command line instead, and the console is set to show UTF-8 output.
// Elsewhere the arguments are the bytes main() was given.
#include <string>
#include <vector>

namespace prospectra {

class ProgramArguments {
public:
    ProgramArguments(int argc, char **argv);
    ProgramArguments(const ProgramArguments &) = delete;
    ProgramArguments &operator=(const ProgramArguments &) = delete;

    int count() const { return int(m_texts.size()); }
    // argv's shape, for parsers written for it: count() texts and a null pointer after them.
    char **values() { return m_pointers.data(); }

private:
    std::vector<std::string> m_texts;
    std::vector<char *> m_pointers;
};

} // namespace prospectra
