// GetTADirectory reads the "Dir" value of the game's key from the registry file under XDG_CONFIG_HOME.
#include "base/RegistryFile.h"
#include "hpiutil/hpiutil.h"
#include "tests/common/FakeGameHome.h"
#include "tests/common/OwnHome.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

using namespace prospectra;

namespace {

// The section line comes from the program's own helpers, so the cases built on it follow a change
// of the key. CaseOfNamesIgnored spells the section out instead, because it needs it in lower
// case.
const std::string kSection = prospectra::registrySectionLine(prospectra::registryKey(prospectra::kMachineHive, prospectra::kGameKeyPath));

struct RegistryCase {
    const char *name;
    std::string content; // empty: no file at all
    std::string expected;
};

class GameDirectory : public testing::TestWithParam<RegistryCase> {};

TEST_P(GameDirectory, FromRegistryFile)
{
    // Declared before the home that lives in it, so it is destroyed after that home.
    TempDir dir;
    // A home of its own: with nothing recorded, the developer's own Wine prefix or Steam must not answer.
    testing_support::OwnHome home(dir.path());
    if (!GetParam().content.empty()) {
        testing_support::writeText(home.registryFile(), GetParam().content);
    }
    char buffer[HPI_MAX_NAME];
    // The fill holds no terminator, so an empty result can come only from the call writing one
    // itself, also when there is no registry file.
    std::memset(buffer, 'x', sizeof buffer);
    int32_t length = GetTADirectory(buffer);
    EXPECT_EQ(std::string(buffer), GetParam().expected);
    // The returned length leaves out the terminator: 9 for "/games/TA", and 0 when there is no
    // answer.
    EXPECT_EQ(length, int32_t(GetParam().expected.size()));
}

// Trailing "/" and "\" are both dropped, as are a trailing space and a pair of quotes. The last
// path has 301 characters and must give an empty answer, not a path cut to fit.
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
        RegistryCase{"QuotedAfterAByteOrderMark", "\xEF\xBB\xBF" + kSection + "\r\nDir=\"/games/TA/\"\r\n",
                     "/games/TA"},
        RegistryCase{"ValueInAnotherSection", kSection + "\n[Other]\nDir=/wrong\n", ""},
        RegistryCase{"TooLongForTheBuffer", kSection + "\nDir=/" + std::string(300, 'd') + "\n", ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
