// The reader of Wine's text registry: the uninstall key's "Dir" value as Wine writes it, and damaged files.
#include "gamesearch/WineRegistry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace prospectra;

namespace {

using namespace std::string_literals;

const std::string kHeader = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n";
const std::string kKeyLine =
    R"([Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total Annihilation] 1734270123)";
constexpr const char *kKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total Annihilation";

// The game's key with one value line, among other keys and values as a prefix holds them.
std::string registryWith(const std::string &dirLine)
{
    return kHeader + R"([Software\\Cavedog\\Total Annihilation] 1734270000
#time=1db4e7a9c5f3e20
"Dir"="C:\\wrong"

)" + kKeyLine + "\n#time=1db4e7aa0b1c2d3\n" +
           R"("DisplayName"="Total Annihilation"
"UninstallString"="C:\\windows\\IsUninst.exe -f\"C:\\Cavedog\\TotalA\\DeIsL1.isu\""
"Blob"=hex:de,ad,be,ef,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\
  00,00,00,00
)" + dirLine + "\n" + R"("EstimatedSize"=dword:0001a2b0

[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total Annihilation\\Extra] 1734270000
"Dir"="C:\\wrong too"
)";
}

struct ReadCase {
    const char *name;
    std::string text;
    std::optional<std::string> expected;
    friend void PrintTo(const ReadCase &c, std::ostream *out) { *out << c.name; }
};

class WineRegistryRead : public testing::TestWithParam<ReadCase> {};

TEST_P(WineRegistryRead, DirValueOfTheGamesKey)
{
    EXPECT_EQ(prospectra::wineRegistryString(GetParam().text, kKey, "Dir"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WineRegistryRead,
    testing::Values(
        ReadCase{"AsWineWritesIt", registryWith(R"("Dir"="C:\\Cavedog\\TotalA")"), "C:\\Cavedog\\TotalA"},
        ReadCase{"EscapedQuoteAndHexUnits",
                 registryWith(R"("Dir"="D:\\\"TA\" Caf\xe9 \x00e9t\x00e9 \xd83c\xdfae")"),
                 "D:\\\"TA\" Caf\u00e9 \u00e9t\u00e9 \U0001F3AE"},
        ReadCase{"OctalAndControlEscapesAreCharacters", registryWith(R"("Dir"="C:\\a\11b\tc")"), "C:\\a\tb\tc"},
        ReadCase{"NamesMatchWithoutCase",
                 kHeader + "[software\\\\MICROSOFT\\\\windows\\\\currentversion\\\\uninstall\\\\total "
                           "annihilation] 1\n\"DIR\"=\"C:\\\\TA\"\n",
                 "C:\\TA"},
        ReadCase{"CarriageReturnsOfAnEditedFile",
                 "WINE REGISTRY Version 2\r\n\r\n" + kKeyLine + "\r\n\"Dir\"=\"C:\\\\TA\"\r\n", "C:\\TA"},
        ReadCase{"UnescapedRawBytesKept", kHeader + kKeyLine + "\n\"Dir\"=\"C:\\\\Caf\xc3\xa9\"\n", "C:\\Caf\xc3\xa9"},
        ReadCase{"EmptyValue", registryWith(R"("Dir"="")"), ""},
        // Damaged or other files: no answer.
        ReadCase{"Empty", "", std::nullopt},
        ReadCase{"HeaderOnly", "WINE REGISTRY Version 2\n", std::nullopt},
        ReadCase{"WithoutHeader", registryWith(R"("Dir"="C:\\TA")").substr(kHeader.size()), std::nullopt},
        ReadCase{"OtherVersion", "WINE REGISTRY Version 1\n" + kKeyLine + "\n\"Dir\"=\"C:\\\\TA\"\n", std::nullopt},
        ReadCase{"Binary", "\x7f" "ELF\x02\x01\x01\0\0\0\0"s + kKeyLine + "\n\"Dir\"=\"C:\\\\TA\"\n", std::nullopt},
        ReadCase{"NoValue", registryWith(""), std::nullopt},
        ReadCase{"ExpandableString", registryWith(R"("Dir"=str(2):"C:\\TA")"), std::nullopt},
        ReadCase{"Number", registryWith(R"("Dir"=dword:00000001)"), std::nullopt},
        ReadCase{"TruncatedInTheValue", kHeader + kKeyLine + "\n\"Dir\"=\"C:\\\\Cave", std::nullopt},
        ReadCase{"TruncatedInAnEscape", kHeader + kKeyLine + "\n\"Dir\"=\"C:\\", std::nullopt},
        ReadCase{"TruncatedInTheKey", kHeader + "[Software\\\\Microsoft\\\\Windows\\\\Cur", std::nullopt},
        ReadCase{"HexEscapeWithoutAnyDigit", registryWith(R"("Dir"="C:\\T\x")"), std::nullopt},
        ReadCase{"UnpairedHighSurrogate", registryWith(R"("Dir"="C:\\T\xd83cA")"), std::nullopt},
        ReadCase{"UnpairedLowSurrogate", registryWith(R"("Dir"="C:\\T\xdfae")"), std::nullopt},
        ReadCase{"NulCutsThePath", registryWith(R"("Dir"="C:\\TA\0\\x")"), std::nullopt},
        ReadCase{"ValueUnderAnotherKey", kHeader + "[Software\\\\Total Annihilation] 1\n\"Dir\"=\"C:\\\\TA\"\n",
                 std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// The file comes in pieces as it is read from disk: a line cut between two pieces reads as a whole one.
TEST(WineRegistryReader, PiecesOfAnySizeReadAsTheWhole)
{
    const std::string text = registryWith(R"("Dir"="C:\\Cavedog\\TotalA")");
    for (size_t pieceSize : {size_t(1), size_t(2), size_t(7), size_t(64), text.size()}) {
        SCOPED_TRACE(pieceSize);
        prospectra::WineRegistryReader reader({"Software\\Other", kKey}, "Dir");
        for (size_t at = 0; at < text.size() && reader.feed(std::string_view(text).substr(at, pieceSize));
             at += pieceSize) {
        }
        reader.finish();
        EXPECT_EQ(reader.value(0), std::nullopt);
        EXPECT_EQ(reader.value(1), "C:\\Cavedog\\TotalA");
    }
}

// Only the start of a line is kept: a longer line is read as far as it was kept, so that an endless line
// costs no memory, and the lines after it are read as usual.
TEST(WineRegistryReader, LinesLongerThanTheReaderKeeps)
{
    const size_t past = prospectra::WineRegistryReader::kMaxLineBytes + 10;
    const std::string longValue = "\"DisplayIcon\"=\"" + std::string(past, 'i') + "\"";
    const struct {
        const char *name;
        std::string text;
        std::optional<std::string> expected;
    } cases[] = {
        {"LongValueBeforeTheDir", kHeader + kKeyLine + "\n" + longValue + "\n\"Dir\"=\"C:\\\\TA\"\n", "C:\\TA"},
        {"LongDirHasNoUsableValue", kHeader + kKeyLine + "\n\"Dir\"=\"C:\\\\" + std::string(past, 't') + "\"\n",
         std::nullopt},
        // A section line cut before its end still ends the key before it: its values are not the key's.
        {"LongSectionEndsTheKey",
         kHeader + kKeyLine + "\n[" + std::string(past, 'x') + "] 1\n\"Dir\"=\"C:\\\\TA\"\n", std::nullopt},
        {"LongCommentThenTheKey", kHeader + ";" + std::string(past, 'c') + "\n" + kKeyLine + "\n\"Dir\"=\"C:\\\\TA\"\n",
         "C:\\TA"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(prospectra::wineRegistryString(c.text, kKey, "Dir"), c.expected);
    }
}

} // namespace
