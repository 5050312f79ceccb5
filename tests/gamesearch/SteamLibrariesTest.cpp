// The reader of Steam's library list: both forms of libraryfolders.vdf, and damaged files.
#include "gamesearch/SteamLibraries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace prospectra;

namespace {

using namespace std::string_literals;
using Folders = std::vector<std::string>;

// The list as current Steam clients write it: one numbered block per library, with its applications.
const std::string kCurrent = R"("libraryfolders"
{
	"0"
	{
		"path"		"/home/player/.local/share/Steam"
		"label"		""
		"contentid"		"4081916127813475286"
		"totalsize"		"0"
		"apps"
		{
			"228980"		"426215329"
		}
	}
	"1"
	{
		"path"		"/mnt/games/Steam \"Library\"\\2"
		"label"		"games"
		"apps"
		{
			"298030"		"754152308"
		}
	}
}
)";

// Blocks inside the list, closed again.
std::string nested(int depth)
{
    // The library "/a" stands before the nested blocks, so the reader has already passed it when
    // the depth becomes too much. The empty result of NestedTooDeep thus shows that an earlier
    // library is dropped too.
    std::string text = "\"libraryfolders\" { \"1\" \"/a\" ";
    for (int i = 0; i < depth; ++i)
        text += "\"k\" { ";
    // One brace more than the depth, for the list's own block: nested(2) ends in "}}}". The text
    // stays balanced, so that only its depth can get it refused.
    return text + std::string(size_t(depth) + 1, '}');
}

struct ListCase {
    const char *name;
    std::string text;
    Folders expected;
    // GoogleTest finds this by argument lookup and prints the case's name in place of the bytes of
    // the struct.
    friend void PrintTo(const ListCase &c, std::ostream *out) { *out << c.name; }
};

class SteamLibraryList : public testing::TestWithParam<ListCase> {};

TEST_P(SteamLibraryList, Folders)
{
    // Whole vectors are compared, so the order of the libraries and their number count as well.
    EXPECT_EQ(prospectra::steamLibraryFolders(GetParam().text), GetParam().expected);
}

// In the older form a numbered key holds the path itself, so the two statistics keys give nothing.
// A "path" under the unnumbered "x", one a level too deep inside "apps", and an empty one are
// skipped without making the file damaged. TruncatedInAString cuts just after "/mnt", when the
// first library is already complete. The texts with a zero byte need the s suffix: as plain
// literals they would end at that byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, SteamLibraryList,
    testing::Values(
        ListCase{"Current", kCurrent, {"/home/player/.local/share/Steam", "/mnt/games/Steam \"Library\"\\2"}},
        ListCase{"Older", "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1734270000\"\n"
                          "\t\"ContentStatsID\"\t\t\"-42\"\n\t\"1\"\t\t\"/mnt/games/SteamLibrary\"\n}\n",
                 {"/mnt/games/SteamLibrary"}},
        ListCase{"CommentsConditionsAndBareWords",
                 "// written by hand\nlibraryfolders { 0 { path /srv/steam [$LINUX] // mine\n } }", {"/srv/steam"}},
        ListCase{"PathsOutsideTheListIgnored",
                 "\"other\" { \"0\" { \"path\" \"/a\" } }\n\"libraryfolders\" { \"x\" { \"path\" \"/b\" } "
                 "\"2\" { \"apps\" { \"path\" \"/c\" } \"path\" \"\" } }",
                 {}},
        // Damaged: nothing at all, not even the libraries read before the damage.
        ListCase{"Empty", "", {}},
        ListCase{"TruncatedInAString", kCurrent.substr(0, kCurrent.find("/mnt") + 4), {}},
        ListCase{"TruncatedBeforeTheLastBrace", kCurrent.substr(0, kCurrent.rfind('}')), {}},
        ListCase{"OneBraceTooMany", kCurrent + "}\n", {}},
        ListCase{"KeyWithoutValue", kCurrent + "\"dangling\"", {}},
        ListCase{"BlockWithoutKey", "{ \"path\" \"/a\" }", {}},
        ListCase{"UnterminatedCondition", "\"libraryfolders\" { \"1\" \"/a\" [$WIN32", {}},
        ListCase{"NulByte", "\"libraryfolders\" { \"1\" \"/a\0\" }"s, {}},
        ListCase{"Binary", "\0\x01\x02\x03\"libraryfolders\" { \"1\" \"/a\" }"s, {}},
        ListCase{"NestedTooDeep", nested(10000), {}},
        ListCase{"NestedAsDeepAsTheFileGoes", nested(10), {"/a"}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
