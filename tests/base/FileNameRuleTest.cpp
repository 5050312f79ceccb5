// The names Windows keeps for devices or changes, refused by the programs there before anything opens them.
#include <gtest/gtest.h>

#include "base/FileNameRule.h"

#include <optional>
#include <string>

using namespace prospectra;

namespace {

TEST(FileNameRule, WindowsNames)
{
    struct Case {
        const char *name;
        const char *problem; // nullptr: Windows takes the name as it is
    };
    const Case cases[] = {
        // Devices, in any case, with or without an extension, spaces before the dot included.
        {"CON", "'CON' is the name of a device on Windows"},
        {"nul", "'nul' is the name of a device on Windows"},
        {"aux.tnt", "'aux.tnt' is the name of a device on Windows"},
        {"Com1.txt", "'Com1.txt' is the name of a device on Windows"},
        {"LPT9", "'LPT9' is the name of a device on Windows"},
        {"prn .tga", "'prn .tga' is the name of a device on Windows"},
        {"aux.tar.gz", "'aux.tar.gz' is the name of a device on Windows"},
        {"com\xc2\xb9", "'com\xc2\xb9' is the name of a device on Windows"},
        {"CONOUT$", "'CONOUT$' is the name of a device on Windows"},
        // Near misses are plain names.
        {"COM0", nullptr},
        {"COM10", nullptr},
        {"console", nullptr},
        {"connection.tnt", nullptr},
        {"xcon", nullptr},
        {"LPT", nullptr},
        {".aux", nullptr},
        {"con_", nullptr},
        // Names Windows would change: a trailing dot or space is dropped.
        {"x.", "'x.' ends in a dot, which Windows drops from a name"},
        {"map.tnt ", "'map.tnt ' ends in a space, which Windows drops from a name"},
        {"...", "'...' ends in a dot, which Windows drops from a name"},
        {".hidden", nullptr},
        {" lead", nullptr},
        // Characters Windows does not take.
        {"a:b", "'a:b' holds ':', which Windows does not take in a name"},
        {"a\\b", "'a\\b' holds '\\', which Windows does not take in a name"},
        {"what?", "'what?' holds '?', which Windows does not take in a name"},
        {"*.tnt", "'*.tnt' holds '*', which Windows does not take in a name"},
        {"a|b", "'a|b' holds '|', which Windows does not take in a name"},
        {"<x>", "'<x>' holds '<', which Windows does not take in a name"},
        {"say \"hi\"", "'say \"hi\"' holds '\"', which Windows does not take in a name"},
        {"tab\there", "'tab\there' holds a control character, which Windows does not take in a name"},
        // Steps and letters beyond ASCII are fine.
        {".", nullptr},
        {"..", nullptr},
        {"Karten \xc3\x84 \xc3\xb6 \xc3\x9f", nullptr},
        {"\xe5\x9c\xb0\xe5\x9b\xbe.tnt", nullptr},
        {"", "an empty name"},
    };
    for (const Case &c : cases) {
        const std::optional<std::string> problem = windowsNameProblem(c.name);
        EXPECT_EQ(problem.value_or("(none)"), c.problem ? c.problem : "(none)") << "name: " << c.name;
    }
}

TEST(FileNameRule, WindowsPathsAreCheckedComponentByComponent)
{
    struct Case {
        const char *path;
        const char *problem;
    };
    const Case cases[] = {
        {"C:\\Games\\TA\\maps\\lava.tga", nullptr},
        {"C:lava.tga", nullptr},
        {"/home/player/out/picture.tga", nullptr},
        {"..\\up\\.\\x.tga", nullptr},
        {"out//double\\\\x.tga", nullptr},
        {"\\\\server\\share\\x.tga", nullptr},
        {"\\\\?\\C:\\long\\x.tga", nullptr},
        {"CON", "'CON' is the name of a device on Windows"},
        {"C:\\out\\aux.tga", "'aux.tga' is the name of a device on Windows"},
        {"out/x.", "'x.' ends in a dot, which Windows drops from a name"},
        // A folder on the way counts too: Windows would drop the dot and write into "x".
        {"x.\\y.tga", "'x.' ends in a dot, which Windows drops from a name"},
        {"nul\\y.tga", "'nul' is the name of a device on Windows"},
        {"C:\\a:b.tga", "'a:b.tga' holds ':', which Windows does not take in a name"},
        {"\\\\.\\COM1", "'\\\\.\\COM1' names a device on Windows"},
        {"\\\\?\\C:\\out\\con.tga", "'con.tga' is the name of a device on Windows"},
    };
    for (const Case &c : cases) {
        const std::optional<std::string> problem = windowsPathProblem(c.path);
        EXPECT_EQ(problem.value_or("(none)"), c.problem ? c.problem : "(none)") << "path: " << c.path;
    }
}

// Inside an archive every component is a name: nothing leads the path, so "a:b" is no drive.
TEST(FileNameRule, InnerPathsAreNamesOnly)
{
    struct Case {
        const char *path;
        const char *problem;
    };
    const Case cases[] = {
        {"maps\\lava.tnt", nullptr},
        {"a:b", "'a:b' holds ':', which Windows does not take in a name"},
        {"C:x", "'C:x' holds ':', which Windows does not take in a name"},
        {"sub\\prn.txt", "'prn.txt' is the name of a device on Windows"},
        {"dot.\\f.txt", "'dot.' ends in a dot, which Windows drops from a name"},
    };
    for (const Case &c : cases) {
        const std::optional<std::string> problem = windowsNamesProblem(c.path);
        EXPECT_EQ(problem.value_or("(none)"), c.problem ? c.problem : "(none)") << "path: " << c.path;
    }
}

} // namespace
