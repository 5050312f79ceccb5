// The batch tells maps apart by their contents: each map's identity is the SHA-256 of its files as
// sha256sum prints them, a name found in several archives lists every copy and how many versions they
// hold, one content under several names is named, and the collection's loose ends are reported.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <regex>

#include "base/FileAccess.h"
#include "digest/Sha256.h"
#include "tests/batch/BatchTesting.h"
#include "tests/common/TempDir.h"

namespace fs = std::filesystem;
using batch_testing::mapsJsonOf;
using batch_testing::readFile;
using batch_testing::run;
using batch_testing::SmallGame;
using batch_testing::smallMap;
using batch_testing::surveyedIn;
using testing_support::ChildResult;

namespace {

std::string sha256Of(const std::string &bytes) {
    return prospectra::sha256Hex({reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()}).value_or("");
}

// Two starts on a 32 x 32 map.
const std::string kTwoStarts =
    "[GlobalHeader]\r\n{\r\n\tmissionname=Twin;\r\n\tnumplayers=2;\r\n\t[Schema 0]\r\n\t{\r\n\t\t[specials]\r\n"
    "\t\t{\r\n\t\t\t[special0]\r\n\t\t\t{\r\n\t\t\t\tspecialwhat=StartPos1;\r\n\t\t\t\tXPos=64;\r\n\t\t\t\tZPos=64;\r\n"
    "\t\t\t}\r\n\t\t\t[special1]\r\n\t\t\t{\r\n\t\t\t\tspecialwhat=StartPos2;\r\n\t\t\t\tXPos=400;\r\n"
    "\t\t\t\tZPos=400;\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n}\r\n";

QJsonObject byName(const QJsonArray &items, const QString &name) {
    for (const QJsonValue &item : items)
        if (item.toObject()["name"].toString() == name)
            return item.toObject();
    return {};
}

QStringList names(const QJsonValue &list) {
    QStringList all;
    for (const QJsonValue &item : list.toArray())
        all << item.toString();
    return all;
}

TEST(BatchIdentity, DuplicatesByNameAndByContentAndTheCollectionsLooseEnds) {
    TempDir top;
    SmallGame game(top.path() / "game");
    // Twin: the same bytes in two archives (the .ufo is searched first). Fork: two contents under one name.
    // Echo, loose, and Copy: one content under two names. Idle: an archive of neither maps nor definitions.
    const std::string twin = smallMap(1), forkA = smallMap(2), forkB = smallMap(3), echo = smallMap(5);
    Installation::writeArchive((game.path() / "a.ufo").string(),
                               {{"maps\\Twin.tnt", twin}, {"maps\\Twin.ota", kTwoStarts}, {"maps\\Fork.tnt", forkA}});
    Installation::writeArchive((game.path() / "b.hpi").string(),
                               {{"maps\\TWIN.TNT", twin}, {"maps\\twin.ota", kTwoStarts}, {"maps\\Fork.tnt", forkB}});
    Installation::writeArchive((game.path() / "c.ufo").string(), {{"maps\\Copy.tnt", echo}});
    Installation::writeArchive((game.path() / "idle.ufo").string(), {{"readme.txt", "nothing to see"}});
    Installation::writeFile((game.path() / "maps" / "Echo.tnt").string(), echo);

    const fs::path work = top.path() / "work", out = work / "out";
    const ChildResult result = run("prospectra-batch", {"--game", game.path().string(), "out"}, work);
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const QJsonObject document = mapsJsonOf(out);

    // Each map's identity: the hashes of its very files, and the first 12 digits of its .tnt's.
    const QJsonObject twinIdentity = byName(document["maps"].toArray(), "Twin.tnt")["identity"].toObject();
    EXPECT_EQ(twinIdentity["tnt"].toString().toStdString(), sha256Of(twin));
    EXPECT_EQ(twinIdentity["ota"].toString().toStdString(), sha256Of(kTwoStarts));
    EXPECT_EQ(twinIdentity["short"].toString().toStdString(), sha256Of(twin).substr(0, 12));
    EXPECT_TRUE(byName(document["maps"].toArray(), "Echo.tnt")["identity"].toObject()["ota"].isNull());

    const QJsonArray sameName = document["duplicates"].toObject()["sameName"].toArray();
    ASSERT_EQ(sameName.size(), 2) << readFile(out / "maps.json");
    const QJsonObject fork = sameName[0].toObject(), twins = sameName[1].toObject();
    EXPECT_EQ(fork["name"].toString(), "Fork.tnt");
    EXPECT_EQ(fork["versions"].toInt(), 2);
    EXPECT_EQ(twins["versions"].toInt(), 1) << "the same bytes are one version";
    const QJsonArray forkCopies = fork["copies"].toArray();
    ASSERT_EQ(forkCopies.size(), 2);
    EXPECT_EQ(forkCopies[0].toObject()["archive"].toString(), "a.ufo");
    EXPECT_TRUE(forkCopies[0].toObject()["loaded"].toBool());
    EXPECT_EQ(forkCopies[1].toObject()["archive"].toString(), "b.hpi");
    EXPECT_FALSE(forkCopies[1].toObject()["loaded"].toBool());
    EXPECT_EQ(forkCopies[1].toObject()["identity"].toObject()["tnt"].toString().toStdString(), sha256Of(forkB));
    EXPECT_EQ(forkCopies[1].toObject()["width"].toInt(), 32);
    EXPECT_TRUE(forkCopies[1].toObject()["starts"].isNull()) << "no .ota in its archive";
    EXPECT_TRUE(forkCopies[0].toObject()["starts"].isNull()) << "no .ota at all";
    const QJsonArray twinCopies = twins["copies"].toArray();
    EXPECT_EQ(twinCopies[0].toObject()["starts"].toInt(), 2);
    EXPECT_EQ(twinCopies[1].toObject()["archive"].toString(), "b.hpi");
    EXPECT_EQ(twinCopies[1].toObject()["starts"].toInt(), 2) << "from the .ota of its own archive";

    // The batch surveys the copy the game loads.
    EXPECT_EQ(byName(document["maps"].toArray(), "Fork.tnt")["archive"].toString(), "a.ufo");

    const QJsonArray sameContent = document["duplicates"].toObject()["sameContent"].toArray();
    ASSERT_EQ(sameContent.size(), 1) << "Twin's two copies share a name, not a content under two names";
    EXPECT_EQ(sameContent[0].toObject()["tnt"].toString().toStdString(), sha256Of(echo));
    const QJsonArray holders = sameContent[0].toObject()["maps"].toArray();
    ASSERT_EQ(holders.size(), 2);
    EXPECT_EQ(holders[0].toObject()["name"].toString(), "Copy.tnt");
    EXPECT_EQ(holders[0].toObject()["archive"].toString(), "c.ufo");
    EXPECT_EQ(holders[1].toObject()["name"].toString(), "Echo.tnt");
    EXPECT_EQ(holders[1].toObject()["archive"].toString(), "maps/Echo.tnt");

    const QJsonObject report = document["report"].toObject();
    EXPECT_EQ(names(report["archivesWithoutMapsOrDefinitions"]), QStringList{"idle.ufo"});
    EXPECT_EQ(names(report["mapsWithoutOta"]), (QStringList{"Copy.tnt", "Echo.tnt", "Fork.tnt"}));
    EXPECT_EQ(names(report["mapsWithoutStarts"]), (QStringList{"Copy.tnt", "Echo.tnt", "Fork.tnt"}));
    EXPECT_TRUE(report["unreadableArchives"].toArray().isEmpty());

    // The gallery page says the same: a badge on the map with versions, the lists under the table.
    const std::string page = readFile(out / "index.html");
    EXPECT_EQ(std::count(page.begin(), page.end(), '\0'), 0);
    for (const std::string &expected :
         {std::string(">2 versions</span>"), std::string("title=\"a.ufo (loaded): 32 x 32 cells, ") + sha256Of(forkA).substr(0, 12) +
                                                "&#10;b.hpi: 32 x 32 cells, " + sha256Of(forkB).substr(0, 12) + "\"",
          std::string("<li>Fork.tnt: 2 versions in a.ufo (loaded), b.hpi</li>"),
          std::string("<li>Twin.tnt: 1 version in a.ufo (loaded), b.hpi</li>"),
          "<h2>One map under several names</h2>\n<ul>\n<li>" + sha256Of(echo).substr(0, 12) +
              ": Copy.tnt (c.ufo), Echo.tnt (maps/Echo.tnt)</li>",
          std::string("<h2>Archives without maps or feature definitions</h2>\n<ul>\n<li>idle.ufo</li>")})
        EXPECT_NE(page.find(expected), std::string::npos) << expected;
    EXPECT_EQ(page.find(">1 versions<"), std::string::npos) << "no badge for one version";

    // A second run keeps every identity from its record; a changed copy the game does not load is told
    // apart anew, and only its map is surveyed again.
    const std::string before = readFile(out / "maps.json");
    const ChildResult again = run("prospectra-batch", {"--game", game.path().string(), "out"}, work);
    EXPECT_NE(again.out.find("4 of 4 maps surveyed; 4 unchanged"), std::string::npos) << again.out;
    EXPECT_EQ(readFile(out / "maps.json"), before);
    // Without its .ota, the copy is another version even with the same map.
    Installation::writeArchive((game.path() / "b.hpi").string(), {{"maps\\TWIN.TNT", twin}, {"maps\\Fork.tnt", forkB}});
    const ChildResult changed = run("prospectra-batch", {"--game", game.path().string(), "out"}, work);
    EXPECT_EQ(surveyedIn(changed.out), (std::set<std::string>{"Twin.tnt", "Fork.tnt"})) << changed.out;
    const QJsonObject twinNow = mapsJsonOf(out)["duplicates"].toObject()["sameName"].toArray()[1].toObject();
    EXPECT_EQ(twinNow["versions"].toInt(), 2);
}

// A record from before maps had identities is surveyed again for them; a record whose identity is damaged
// is no record of ours, and every map is surveyed again.
TEST(BatchIdentity, RecordsWithoutOrWithDamagedIdentitiesAreMadeAgain) {
    TempDir top;
    SmallGame game(top.path() / "game");
    game.addArchivedMap("a.ufo", "Alpha", 1);
    game.addArchivedMap("b.ufo", "Beta", 2);
    const fs::path work = top.path() / "work", out = work / "out";
    ASSERT_EQ(run("prospectra-batch", {"--game", game.path().string(), "out"}, work).status, 0);
    const std::string state = readFile(out / ".prospectra-batch-state");

    struct Case {
        const char *what;
        std::regex pattern;
        const char *replacement;
        std::set<std::string> surveyed;
    };
    const std::vector<Case> cases = {
        {"no identity nor copies (an earlier version's record)",
         std::regex(R"(,"identity":\{[^}]*\}(.*Beta.*),"otherCopies":\[\])"), "$1", {"Beta.tnt"}},
        {"a digest that is no digest", std::regex(R"("tnt":"[0-9a-f]{64}")"), R"("tnt":"xyz")",
         {"Alpha.tnt", "Beta.tnt"}},
        {"a short form of another digest", std::regex(R"("short":"[0-9a-f]{12}")"), R"("short":"000000000000")",
         {"Alpha.tnt", "Beta.tnt"}},
    };
    for (const Case &c : cases) {
        const std::string damaged = std::regex_replace(state, c.pattern, c.replacement, std::regex_constants::format_first_only);
        ASSERT_NE(damaged, state) << c.what;
        Installation::writeFile((out / ".prospectra-batch-state").string(), damaged);
        const ChildResult result = run("prospectra-batch", {"--game", game.path().string(), "out"}, work);
        EXPECT_EQ(result.status, 0) << c.what << result.err;
        EXPECT_EQ(surveyedIn(result.out), c.surveyed) << c.what << "\n" << result.out;
        EXPECT_EQ(readFile(out / ".prospectra-batch-state"), state) << c.what;
    }
}

} // namespace
