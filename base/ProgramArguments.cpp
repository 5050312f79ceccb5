/*
 * Keeps the system's arguments as owned strings, with an argv-style pointer array over them.
 */
#include "base/ProgramArguments.h"

#include "ProgramArgumentsPlatform.h"

namespace prospectra {

ProgramArguments::ProgramArguments(int argc, char **argv) : m_texts(systemArguments(argc, argv))
{
    showUtf8OnConsole();
    // The pointers reach into m_texts, so its strings must stay unchanged from here on.
    for (std::string &text : m_texts)
        m_pointers.push_back(text.data());
    m_pointers.push_back(nullptr);
}

} // namespace prospectra
