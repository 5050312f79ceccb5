/*
 * Takes the arguments from the wide command line as UTF-8, falling back to argv when it cannot be
 * split.
 */
#include "ProgramArgumentsPlatform.h"

#include "base/WidePath.h"

#include <windows.h>

#include <shellapi.h>

namespace prospectra {

std::vector<std::string> systemArguments(int argc, char **argv)
{
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return {argv, argv + (argc > 0 ? argc : 0)};
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(utf8Path(wide[i]));
    // The array and its strings are one allocation, so this single call frees both.
    LocalFree(wide);
    return texts;
}

} // namespace prospectra
