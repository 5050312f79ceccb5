// The command line as the programs' parsers get it, and paths made from and turned into text.
#include <gtest/gtest.h>

#include "base/FileNameRule.h"
#include "base/ProgramArguments.h"
#include "base/SystemPath.h"

#include <string>
#include <vector>

using namespace prospectra;

namespace {

// On POSIX systems the bytes main() was given are the arguments, UTF-8 or not, and a path keeps them.
TEST(ProgramArguments, PosixPassesEveryByteThrough)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows takes the wide command line; the checks under Wine run the programs with such names";
#endif
    std::vector<std::string> given = {"prospectra", "--game", "Karten \xc3\x84 \xc3\xb6 \xc3\x9f", "-o",
                                      "\xe5\x9c\xb0\xe5\x9b\xbe/\xc9t\xe9.tga", ""};
    std::vector<char *> argv;
    for (std::string &text : given)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    ProgramArguments arguments(int(given.size()), argv.data());
    ASSERT_EQ(arguments.count(), int(given.size()));
    for (size_t i = 0; i < given.size(); ++i) {
        EXPECT_EQ(arguments.values()[i], given[i]);
        EXPECT_EQ(pathText(filePath(given[i])), given[i]);
    }
    EXPECT_EQ(arguments.values()[given.size()], nullptr);
    // Kept by the object: the caller's array may go.
    given[2] = "changed";
    EXPECT_STREQ(arguments.values()[2], "Karten \xc3\x84 \xc3\xb6 \xc3\x9f");
}

// Linux writes every one of those names as a plain file: nothing is refused here.
TEST(ProgramArguments, PosixRefusesNoName)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows refuses these names; FileNameRule's tests and the checks under Wine hold that";
#endif
    for (const char *path : {"CON", "aux.tga", "x.", "a:b", "nul\\y"})
        EXPECT_FALSE(pathProblemHere(path) || namesProblemHere(path)) << path;
}

} // namespace
