// GetTADirectory reads the "Dir" value of the game's key from the registry file under XDG_CONFIG_HOME.
#include "TempDir.h"
#include "base/RegistryFile.h"
#include "hpiutil/hpiutil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Writes a registry file into a temporary configuration folder, points XDG_CONFIG_HOME at it and
// checks the path and length that GetTADirectory delivers. The section line is built with the same
// base functions as the registry code, so most cases need not spell out the key.
const std::string kSection = base::registrySectionLine(base::registryKey(base::kMachineHive, base::kGameKeyPath));

struct RegistryCase {
    const char *name;
    std::string content; // empty: no file at all
    std::string expected;
};

class GameDirectory : public testing::TestWithParam<RegistryCase> {};

TEST_P(GameDirectory, FromRegistryFile)
{
    TempDir dir;
    // The variable belongs to the whole process, so it is set before the call and removed again at
    // the end.
    ASSERT_EQ(::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1), 0);
    if (!GetParam().content.empty()) {
        std::filesystem::create_directories(dir.path() / "prospectra");
        std::string text = GetParam().content;
        writeBytes(dir.file("prospectra/registry.ini"), {text.begin(), text.end()});
    }
    char buffer[HPI_MAX_NAME];
    // With the buffer full of 'x', an empty result shows only if the function writes the
    // terminator itself.
    std::memset(buffer, 'x', sizeof buffer);
    int32_t length = GetTADirectory(buffer);
    EXPECT_EQ(std::string(buffer), GetParam().expected);
    EXPECT_EQ(length, int32_t(GetParam().expected.size()));
    ::unsetenv("XDG_CONFIG_HOME");
}

// Separators at the end of a path are dropped, both "/" and "\", and so are blanks around name and
// value, but not the blank inside "My TA". The 301-character path gives an empty result, not a cut
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameDirectory,
    testing::Values(
        RegistryCase{"NoFile", "", ""},
        RegistryCase{"Plain", kSection + "\nDir=/games/TA\n", "/games/TA"},
        RegistryCase{"TrailingSeparatorsAndCrLf", "[Other]\r\nDir=/wrong\r\n" + kSection + "\r\nPath=/x\r\nDir=/games/TA/\\\r\n",
                     "/games/TA"},
        RegistryCase{"CaseOfNamesIgnored", "[hkey_local_machine\\software\\microsoft\\windows\\currentversion\\uninstall\\"
                                           "total annihilation]\ndir = /games/My TA \n",
                     "/games/My TA"},
        RegistryCase{"ValueInAnotherSection", kSection + "\n[Other]\nDir=/wrong\n", ""},
        RegistryCase{"TooLongForTheBuffer", kSection + "\nDir=/" + std::string(300, 'd') + "\n", ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
