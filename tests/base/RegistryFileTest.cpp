// The registry file's format, written and read by the same rules: what the writer stores, the reader finds.
#include "base/RegistryFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace prospectra;

namespace {

// Every test here looks up this one key, joined from hive and path. The reader and writer compare
// keys without regard to case: a header spelled all in lower case, with blanks inside its
// brackets, still counts as this key's section.
const std::string kKey = prospectra::registryKey(prospectra::kMachineHive, prospectra::kGameKeyPath);
// Holds the bracketed header without a line end, so that each case can add "\n" or "\r\n" itself.
// It must stay above kWrites, whose strings are built from it in order of definition.
const std::string kSection = prospectra::registrySectionLine(kKey);

// Both before and after are whole file texts, so a case also fails when the writer disturbs a line
// it had no reason to touch.
struct WriteCase {
    const char *name;
    std::string before;
    std::string value;
    std::string after;
};

// Lines are rewritten as well as the value: "dir = /old" becomes "Dir=/new" in the caller's
// spelling, CR LF becomes LF, and a last line "y=2" without an end gains one. The section's header
// keeps its own case and blanks.
const WriteCase kWrites[] = {
    {"no file yet", "", "/games/TA", kSection + "\nDir=/games/TA\n"},
    {"value replaced in place", "[A]\nx=1\n" + kSection + "\nPath=/p\ndir = /old\n[B]\n",
     "/new", "[A]\nx=1\n" + kSection + "\nPath=/p\nDir=/new\n[B]\n"},
    {"value added before the blank lines that end the section", kSection + "\nPath=/p\n\n[B]\ny=2",
     "/g", kSection + "\nPath=/p\nDir=/g\n\n[B]\ny=2\n"},
    {"only the key's first section changes", kSection + "\n[B]\n" + kSection + "\nDir=/second\n",
     "/g", kSection + "\nDir=/g\n[B]\n" + kSection + "\nDir=/second\n"},
    {"a section named with other case and blanks is the key's", "  [ " + std::string("hkey_local_machine\\") +
     "software\\microsoft\\windows\\currentversion\\uninstall\\total annihilation ]\r\nDir=/old\r\n",
     "/g", "  [ hkey_local_machine\\software\\microsoft\\windows\\currentversion\\uninstall\\total annihilation ]\n"
     "Dir=/g\n"},
    {"another key's value of the same name is kept", "[Other]\nDir=/keep\n", "/g",
     "[Other]\nDir=/keep\n" + kSection + "\nDir=/g\n"},
    {"an empty value", kSection + "\nDir=/old\n", "", kSection + "\nDir=\n"},
    {"a byte-order mark stays in front, the key's section behind it is found",
     "\xEF\xBB\xBF" + kSection + "\r\nDir=/old\r\n", "/g", "\xEF\xBB\xBF" + kSection + "\nDir=/g\n"},
    {"a quoted value is replaced by a bare one", kSection + "\n\"Dir\" = \"/old\"\n", "/g", kSection + "\nDir=/g\n"},
};

TEST(RegistryFile, WritesWhatItReadsBack) {
    for (const WriteCase &c : kWrites) {
        SCOPED_TRACE(c.name);
        const auto written = prospectra::withRegistryValue(c.before, kKey, prospectra::kGameDirectoryValue, c.value);
        // An empty result must stop the test here, since the next lines dereference it.
        ASSERT_TRUE(written);
        // This comparison is what proves the empty value was stored: reading gives "" for a
        // missing value too, so the read-back below could not tell "Dir=" from no line at all.
        EXPECT_EQ(*written, c.after);
        EXPECT_EQ(prospectra::registryValue(*written, kKey, prospectra::kGameDirectoryValue), c.value);
    }
}

// As users write the file by hand, after the Windows registry's own files or in a Windows editor.
TEST(RegistryFile, ReadsWhatUsersWrite) {
    // Quotes come off only as a pair around the whole value. An expected "" stands for two
    // outcomes: a value that is empty, and a section that was not found because a byte-order mark
    // after the first line hides its header.
    const struct {
        const char *name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF" + kSection + "\nDir=/games/TA\n", "/games/TA"},
        {"quoted value", kSection + "\nDir=\"/games/My TA\"\n", "/games/My TA"},
        {"quoted name and value with blanks", kSection + "\n \"Dir\" = \"/games/TA\" \n", "/games/TA"},
        {"both, with CR LF", "\xEF\xBB\xBF" + kSection + "\r\nDir=\"/games/TA\"\r\n", "/games/TA"},
        {"one quote is part of the value", kSection + "\nDir=\"/games/TA\n", "\"/games/TA"},
        {"quotes inside are part of the value", kSection + "\nDir=/games/\"TA\"\n", "/games/\"TA\""},
        {"an empty quoted value", kSection + "\nDir=\"\"\n", ""},
        {"a mark anywhere else is text", "\n\xEF\xBB\xBF" + kSection + "\nDir=/games/TA\n", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(prospectra::registryValue(c.text, kKey, prospectra::kGameDirectoryValue), c.expected);
    }
}

TEST(RegistryFile, RefusesAValueWithALineBreak) {
    // Written as it is, the first value would end the Dir line early and open a section [Last] of
    // its own. A lone "\r" is refused as well.
    for (const char *value : {"/x\n[Last]\ny=2", "/x\r", "\n"})
        EXPECT_FALSE(prospectra::withRegistryValue(kSection + "\nDir=/old\n", kKey, "Dir", value)) << value;
}

TEST(RegistryFile, TheInstallersRecordHoldsTheGameDirectory) {
    // The key is spelled out instead of taken from kSection, so a change to the shared constants
    // shows up here.
    EXPECT_EQ(prospectra::gameDirectoryRecord("/games/TA"),
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total Annihilation]\n"
              "Dir=/games/TA\n");
    EXPECT_EQ(prospectra::registryValue(prospectra::gameDirectoryRecord("/games/TA"), kKey, "DIR"), "/games/TA");
}

} // namespace
