#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "base/AsciiCase.h"
#include "mapcollection/ArchiveOrder.h"
#include "mapcollection/MapCollection.h"
#include "mapcollection/MapEntries.h"
#include "mapcollection/MapIdentity.h"
#include "mapcollection/MapOta.h"
#include "tests/common/BoundGameFiles.h"
#include "tests/common/Installation.h"

namespace {

using namespace prospectra;

// One entry, three questions: its map name, whether the front-end lists it, whether the batch can survey it.
TEST(MapEntries, WhichEntriesAreMapsAndWhere) {
    struct Case {
        std::string entry;
        std::string stem;
        bool listed;   // in the front-end's map list
        bool surveyed; // by the batch (a map it cannot survey is listed as failed, never left out)
    };
    const std::vector<Case> cases = {
        {"Lava Run.tnt", "Lava Run", true, true},
        {"SHORE.TNT", "SHORE", true, true},
        {"Big Lake.Tnt", "Big Lake", true, true},
        {".tnt", "", true, true},
        {"mapTNT", "", true, true},
        {"notes.txt", "", true, true},
        {"a..tnt", "a.", false, true},
        {"two..dots.tnt", "two..dots", false, true},
        {"tab\there.tnt", "tab\there", false, true},
        {std::string("a\0b.tnt", 7), std::string("a\0b", 3), false, true},
        {"del\x7f.tnt", "del\x7f", false, true},
        {"Caf\xc3\xa9.tnt", "Caf\xc3\xa9", true, true},
        {"$x'y.tnt", "$x'y", true, true},
        {"a/b.tnt", "a/b", false, false},
        {"..\\up.tnt", "..\\up", false, false},
        {"Star*.tnt", "Star*", true, false},
        {"What?.tnt", "What?", true, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(mapStemOfEntry(c.entry), c.stem) << c.entry;
        if (c.stem.empty())
            continue;
        EXPECT_EQ(isListableMapEntry(c.entry), c.listed) << c.entry;
        EXPECT_EQ(unusableMapName(c.stem).empty(), c.surveyed) << c.entry;
    }
}

// The order archives are searched in: by kind in the kinds' order, each kind in the order listed, any case.
TEST(ArchiveOrder, KindsInTheirOrderThenAsListed) {
    const std::vector<std::string> names = {"b.hpi", "A.GP3", "x.ccx", "c.ufo", "notes.txt", "a.HPI",
                                            "z.gpf", "rev31.gp3", "xhpi", "hpi.txt"};
    const auto named = [&](const std::vector<size_t> &order) {
        std::vector<std::string> result;
        for (const size_t i : order)
            result.push_back(names[i]);
        return result;
    };
    EXPECT_EQ(named(archiveSearchOrder(names, kSearchArchiveKinds)),
              (std::vector<std::string>{"A.GP3", "rev31.gp3", "z.gpf", "x.ccx", "c.ufo", "b.hpi", "a.HPI"}));
    // The front-end's list: names ending in the three letters, with or without a dot; no .ccx or .gpf.
    EXPECT_EQ(named(archiveSearchOrder(names, kMapListArchiveKinds)),
              (std::vector<std::string>{"b.hpi", "a.HPI", "xhpi", "c.ufo", "A.GP3", "rev31.gp3"}));
}

// Names are one without regard to ASCII case only: 8-bit and UTF-8 letters are the name's own.
TEST(AsciiCase, OnlyAsciiLettersFold) {
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"Frost Bite.TNT", "frost bite.tnt", true},
        {"\xc9t\xe9.tnt", "\xc9T\xe9.TNT", true},
        {"\xc9t\xe9.tnt", "\xe9t\xe9.tnt", false},
        {"Caf\xc3\x89", "caf\xc3\xa9", false},
        {"[Z]", "[z]", true},
        {"@", "`", false},
    };
    for (const auto &[a, b, same] : cases) {
        EXPECT_EQ(prospectra::sameIgnoringAsciiCase(a, b), same) << a << " / " << b;
        EXPECT_EQ(prospectra::lowerAsciiText(a) == prospectra::lowerAsciiText(b), same) << a << " / " << b;
    }
    EXPECT_EQ(prospectra::lowerAsciiText("MAPS\\Lava RUN.Ota\xc9"), "maps\\lava run.ota\xc9");
}

TEST(MapOta, NameOfTheMapsOta) {
    EXPECT_EQ(otaNameOf("Lava Run.tnt"), "Lava Run.ota");
    EXPECT_EQ(otaNameOf("Lava Run"), "Lava Run.ota");
    EXPECT_EQ(otaNameOf("v1.2 Run.TNT"), "v1.2 Run.ota");
    EXPECT_EQ(otaNameOf("old.maps\\Lava"), "old.maps\\Lava.ota");
}

std::string sized(size_t size) {
    std::string text = "[GlobalHeader]\n{\n}\n";
    text.resize(size, ' ');
    return text;
}

// The one size limit, loose and archived alike: a .ota of kMaxOtaBytes is read, one byte more is none.
TEST(MapOta, OneSizeLimitLooseAndArchived) {
    Installation setup;
    Installation::writeFile(setup.gameDir() + "/maps/Loose Edge.ota", sized(kMaxOtaBytes));
    Installation::writeFile(setup.gameDir() + "/maps/Loose Over.ota", sized(kMaxOtaBytes + 1));
    Installation::writeArchive(setup.gameDir() + "/sizes.ufo", {{"maps\\Packed Edge.ota", sized(kMaxOtaBytes)},
                                                                 {"maps\\Packed Over.ota", sized(kMaxOtaBytes + 1)}});
    GameFiles files = boundGameFiles();
    files.useGameDirectory(setup.gameDir(), false);
    for (const std::string where : {"Loose", "Packed"}) {
        const std::optional<std::string> edge = readMapOta(files, where + " Edge.tnt");
        ASSERT_TRUE(edge.has_value()) << where;
        EXPECT_EQ(*edge, sized(kMaxOtaBytes)) << where;
        EXPECT_FALSE(readMapOta(files, where + " Over.tnt").has_value()) << where;
    }
}

// Where a map's .ota comes from, as the console program finds it, and the batch's record of that file.
TEST(MapOta, TheConsolesOrderForReadingAndForTheBatch) {
    Installation setup;
    const std::string game = setup.gameDir();
    // Frost Bite: a loose revision beside an older copy in an archive. Lava Run: in a .hpi and in a .gp3,
    // the .gp3 wins. Shore: a loose .ota in the game directory itself wins over the "maps" folder.
    Installation::writeFile(game + "/maps/Frost Bite.tnt", "revised map");
    Installation::writeFile(game + "/maps/frost bite.OTA", "revised");
    Installation::writeFile(game + "/Shore.ota", "top");
    Installation::writeFile(game + "/maps/Shore.ota", "maps folder");
    Installation::writeArchive(game + "/mappack1.ufo", {{"maps\\Frost Bite.tnt", "old map"},
                                                        {"maps\\Frost Bite.ota", "older"},
                                                        {"maps\\Shore.tnt", "shore"}});
    Installation::writeArchive(game + "/a.hpi", {{"maps\\Lava Run.tnt", "lava"}, {"maps\\Lava Run.ota", "hpi"}});
    Installation::writeArchive(game + "/z.gp3", {{"maps\\LAVA RUN.ota", "gp3"}, {"maps\\Empty.tnt", "e"}});
    Installation::writeFile(game + "/broken.hpi", "no archive");
    GameFiles files = boundGameFiles();
    files.useGameDirectory(game, false);
    files.passOverUnreadableArchives();
    const MapCollection collection = collectMaps(files);

    struct Expected {
        std::string map, source, ota, otaFile;
    };
    const std::vector<Expected> expected = {
        {"Empty.tnt", "z.gp3", "", ""},
        {"Frost Bite.tnt", "maps/Frost Bite.tnt", "revised", game + "/maps/frost bite.OTA"},
        {"Lava Run.tnt", "a.hpi", "gp3", game + "/z.gp3"},
        {"Shore.tnt", "mappack1.ufo", "top", game + "/Shore.ota"},
    };
    ASSERT_EQ(collection.maps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const CollectedMap &map = collection.maps[i];
        EXPECT_EQ(map.name, expected[i].map);
        EXPECT_EQ(map.source, expected[i].source) << map.name;
        EXPECT_EQ(map.otaPath, expected[i].otaFile) << map.name;
        EXPECT_EQ(readMapOta(files, map.name).value_or(""), expected[i].ota) << map.name;
    }
    ASSERT_EQ(collection.unreadableArchives.size(), 1u);
    EXPECT_EQ(collection.unreadableArchives[0].first, "broken.hpi");
}

// A name that differs from an earlier one only in case is the same map; the sort ignores case.
TEST(MapCollection, OneMapPerNameWithoutRegardToCase) {
    Installation setup;
    const std::string game = setup.gameDir();
    Installation::writeArchive(game + "/one.ufo", {{"maps\\beta.TNT", "1"}, {"maps\\Alpha.tnt", "2"}});
    Installation::writeArchive(game + "/two.hpi", {{"maps\\BETA.tnt", "3"}, {"maps\\gamma.tnt", "4"}});
    GameFiles files = boundGameFiles();
    files.useGameDirectory(game, false);
    const MapCollection collection = collectMaps(files);
    std::vector<std::string> names, sources;
    for (const CollectedMap &map : collection.maps)
        names.push_back(map.name), sources.push_back(map.source);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha.tnt", "beta.tnt", "gamma.tnt"}));
    EXPECT_EQ(sources, (std::vector<std::string>{"one.ufo", "one.ufo", "two.hpi"}));
}

// Every copy of a name beyond the one read, each with the .ota of its own place; the identity of a copy is
// the SHA-256 of its very files, as sha256sum prints them; archives without maps are named.
TEST(MapCollection, OtherCopiesTheirOwnOtaAndIdentities) {
    Installation setup;
    const std::string game = setup.gameDir();
    Installation::writeFile(game + "/maps/Frost Bite.tnt", "revised map");
    Installation::writeFile(game + "/maps/frost bite.OTA", "revised");
    Installation::writeArchive(game + "/mappack1.ufo", {{"maps\\Frost Bite.tnt", "old map"},
                                                        {"maps\\Frost Bite.ota", "older"},
                                                        {"maps\\Twin.tnt", "same"}});
    Installation::writeArchive(game + "/a.hpi", {{"maps\\Lava Run.tnt", "lava"}, {"maps\\TWIN.TNT", "same"}});
    Installation::writeArchive(game + "/defs.hpi", {{"features\\all.tdf", "[x]{}"}});
    Installation::writeFile(game + "/broken.hpi", "no archive");
    GameFiles files = boundGameFiles();
    files.useGameDirectory(game, false);
    files.passOverUnreadableArchives();
    const MapCollection collection = collectMaps(files);
    ASSERT_EQ(collection.maps.size(), 3u);
    const CollectedMap &frost = collection.maps[0], &lava = collection.maps[1], &twin = collection.maps[2];

    ASSERT_EQ(frost.otherCopies.size(), 1u);
    const MapCopy &older = frost.otherCopies[0];
    EXPECT_EQ(older.source, "mappack1.ufo");
    EXPECT_EQ(older.entry, "Frost Bite.tnt");
    EXPECT_EQ(older.otaEntry, "Frost Bite.ota");
    EXPECT_EQ(frost.entry, "") << "a loose map";
    const MapIdentity loaded = identityOf(readCopyFile(files, frost, false), readCopyFile(files, frost, true));
    const MapIdentity other = identityOf(readCopyFile(files, older, false), readCopyFile(files, older, true));
    EXPECT_EQ(loaded.tnt, "2af17734963884e675d7f23d086bc26637b527fc83e5bdb5af5a8f41dc7672cc");
    EXPECT_EQ(other.tnt, "d2f9da46e1e4e466186ad13ab2758b7a4e4e6d7b2c1d74b5623250b78fab8732");
    EXPECT_EQ(other.ota, "da925a30e31f7fdaa7044e3e5ba4ae17670de82d677b0e7adf5700428a137a36");
    EXPECT_EQ(other.shortForm(), "d2f9da46e1e4");

    EXPECT_TRUE(lava.otherCopies.empty());
    const MapIdentity lavaIdentity = identityOf(readCopyFile(files, lava, false), readCopyFile(files, lava, true));
    EXPECT_EQ(lavaIdentity.tnt, "5ed45566f29d2f055b2732b8bbae8d8dc7a4dce16cc6abb5d12aa1a6f82fc3a4");
    EXPECT_EQ(lavaIdentity.ota, "") << "no .ota";

    // The same name in another case, the same bytes: one map, two copies of one content.
    EXPECT_EQ(twin.source, "mappack1.ufo");
    ASSERT_EQ(twin.otherCopies.size(), 1u);
    EXPECT_EQ(twin.otherCopies[0].source, "a.hpi");
    EXPECT_EQ(identityOf(readCopyFile(files, twin, false), std::nullopt),
              identityOf(readCopyFile(files, twin.otherCopies[0], false), std::nullopt));

    EXPECT_EQ(collection.archivesWithoutMaps, (std::vector<std::string>{"defs.hpi"}));
    // A copy whose file is gone is unreadable, never another file's bytes.
    MapCopy gone = older;
    gone.entry = "Nowhere.tnt";
    EXPECT_FALSE(readCopyFile(files, gone, false));
    EXPECT_FALSE(identityOf(readCopyFile(files, gone, false), std::nullopt).known());
}

} // namespace
