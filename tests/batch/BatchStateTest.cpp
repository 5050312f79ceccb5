// The batch's own records: the state file read back as written and refused whole when damaged, the state
// of earlier versions read once, and the objects of maps.json, read by a JSON reader of its own.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>

#include "batch/BatchState.h"
#include "batch/MapRecord.h"

using namespace prospectra;

namespace {

MapRecord surveyedMap() {
    MapRecord map;
    map.number = 7;
    map.name = "Tab\tand\nnewline %41 Caf\xc3\xa9.tnt";
    map.source = "maps/odd name.tnt";
    map.sourcePath = "/games/ta/maps/odd name.tnt";
    map.inputs = "0123456789abcdef";
    map.width = 64;
    map.height = 32;
    map.tga = "0007-Tab_and_newline_41_Caf_.tga";
    map.png = "0007-Tab_and_newline_41_Caf_.png";
    map.thumbnail = "0007-Tab_and_newline_41_Caf_-small.png";
    map.facts.description = "Quotes \" and \\ backslash, a\ttab, \x01 control, Caf\xc3\xa9, Latin-1 \xe9";
    map.facts.players = "2, 4";
    map.facts.minWind = "0";
    map.startCount = 2;
    map.surveys = {{3, 150, "0.500", "{\"map\":\"x\",\"cells\":3,\"total\":150,\"starts\":[],\"fairness\":0.500}"},
                   {0, 0, "", "{\"map\":\"x\",\"cells\":0,\"total\":0,\"starts\":[],\"fairness\":null}"}};
    return map;
}

void expectSameMap(const MapRecord &a, const MapRecord &b) {
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.source, b.source);
    EXPECT_EQ(a.sourcePath, b.sourcePath);
    EXPECT_EQ(a.inputs, b.inputs);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.files(), b.files());
    EXPECT_EQ(a.facts, b.facts);
    EXPECT_EQ(a.startCount, b.startCount);
    ASSERT_EQ(a.surveys.size(), b.surveys.size());
    for (size_t i = 0; i < a.surveys.size(); ++i) {
        EXPECT_EQ(a.surveys[i].cells, b.surveys[i].cells);
        EXPECT_EQ(a.surveys[i].total, b.surveys[i].total);
        EXPECT_EQ(a.surveys[i].fairness, b.surveys[i].fairness);
        EXPECT_EQ(a.surveys[i].totalsJson, b.surveys[i].totalsJson);
    }
    EXPECT_EQ(a.error, b.error);
}

QJsonObject parsedObject(const std::string &json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << json;
    return document.object();
}

BatchState sampleState() {
    BatchState state;
    state.settings = "reclaimable=1 report=metal;\tcategory=steamvents";
    state.definitions = "totala1.hpi read 100 200;";
    state.nextNumber = 9;
    MapRecord failed;
    failed.number = 8;
    failed.name = "Broken.tnt";
    failed.source = "broken.ufo";
    failed.error = "TNTFile::setStream: Bad stream\r\n";
    state.maps = {surveyedMap(), failed};
    return state;
}

TEST(BatchState, ReadBackAsWritten) {
    const BatchState state = sampleState();
    const std::optional<BatchState> read = parseState(stateText(state));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->settings, state.settings);
    EXPECT_EQ(read->definitions, state.definitions);
    EXPECT_EQ(read->nextNumber, state.nextNumber);
    ASSERT_EQ(read->maps.size(), 2u);
    expectSameMap(read->maps[0], state.maps[0]);
    expectSameMap(read->maps[1], state.maps[1]);
    // One record per line, whatever the names hold, and each the map's object of maps.json with what only
    // the next run needs after it.
    const std::string text = stateText(state);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    for (const MapRecord &map : state.maps) {
        const std::string object = mapJson(map);
        EXPECT_NE(text.find("\n" + object.substr(0, object.size() - 1) + ",\"sourcePath\":"), std::string::npos);
    }
    EXPECT_TRUE(parsedObject(text)["maps"].isArray());
}

// A state cut short anywhere (a full disk, a crash of another writer) or changed is no state at all: the
// run then surveys every map again rather than trust half a record.
TEST(BatchState, DamagedStateIsNone) {
    const std::string text = stateText(sampleState());
    for (size_t length = 0; length < text.size(); ++length)
        EXPECT_FALSE(parseState(text.substr(0, length))) << length;
    const auto changed = [&](const std::string &from, const std::string &to) {
        std::string damaged = text;
        const size_t at = damaged.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return damaged.replace(at, from.size(), to);
    };
    const std::string cases[] = {
        changed("state 2", "state 3"),              // another layout
        changed("\"nextNumber\":9", "\"nextNumber\":0"), // no number is 0
        changed("\"nextNumber\":9", "\"nextNumber\":8"), // a number in use given again
        changed("\"number\":8", "\"number\":7"),     // two maps under one number
        changed("\"width\":64", "\"width\":64x"),
        changed("\"width\":64", "\"width\":\"64\""),
        changed("\\u0001", "\\u001"),              // an escape cut short
        changed("\\u0001", "\\ud801"),             // half a character
        changed("\"inputs\":\"0123456789abcdef\"", "\"inputs\":null"),
        changed(",\"tga\":\"0007-", ",\"tga\":null,\"x\":\"0007-"), // a surveyed map without its picture
        changed("\"error\":\"TNTFile", "\"error\":\"\",\"x\":\"TNTFile"), // a failure without its reason
        changed("\"fairness\":0.500", "\"fairness\":\"0.500\""),
        text + "{}\n",                             // past the end
        std::string(200, '[') + "]}\n",            // deeper than any state
        "",
        std::string("\0\0\0", 3),
    };
    for (const std::string &damaged : cases)
        EXPECT_FALSE(parseState(damaged)) << damaged;
}

// The plain-text state of earlier versions is read once: its maps keep their numbers, but nothing of it
// counts as made from today's inputs, so every map is surveyed again and the state written anew.
TEST(BatchState, EarlierPlainTextStateReadOnce) {
    std::string facts;
    // The old format's fourteen facts, one field each, whatever the map facts' table holds today.
    for (size_t i = 0; i < 14; ++i)
        facts += "\t";
    const std::string text = "prospectra-batch state 1\nsettings\tgrey%09x\ndefinitions\ttotala1.hpi read 1 2;\n"
                             "next\t9\n"
                             "map\t7\tCaf\xe9%0Ahere.tnt\tcafe.ufo\t/g/cafe.ufo\t10\t20\t64\t32\t0007-Caf_here.tga\t"
                             "0007-Caf_here.png\t0007-Caf_here-small.png" + facts + "\t0\t1\t3\t150\t0.500\t{}\t\n"
                             "map\t8\tBroken.tnt\tbroken.ufo\t\t0\t0\t0\t0\t\t\t" + facts + "\t0\t0\tBad stream\n"
                             "end\n";
    const std::optional<BatchState> read = parseState(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->settings, "grey\tx");
    EXPECT_EQ(read->nextNumber, 9);
    ASSERT_EQ(read->maps.size(), 2u);
    EXPECT_EQ(read->maps[0].number, 7);
    EXPECT_EQ(read->maps[0].name, "Caf\xe9\nhere.tnt");
    EXPECT_EQ(read->maps[0].png, "0007-Caf_here.png");
    EXPECT_EQ(read->maps[1].error, "Bad stream");
    for (const MapRecord &map : read->maps)
        EXPECT_EQ(map.inputs, "") << map.name;
    EXPECT_TRUE(stateText(*read).starts_with("{"));
    EXPECT_FALSE(parseState(text.substr(0, text.size() - 1)));
}

// Map names and facts are outside text: whatever they hold, maps.json stays JSON and gives them back.
// Well-formed UTF-8 stays as it is; any other byte from 128 up is taken as the Latin-1 character of its
// code, as the game's 8-bit texts are.
TEST(MapsJson, OutsideTextEscaped) {
    const MapRecord map = surveyedMap();
    const std::string json = mapJson(map);
    EXPECT_EQ(json.find('\n'), std::string::npos);
    EXPECT_EQ(json.find('\t'), std::string::npos);
    EXPECT_NE(json.find("Caf\xc3\xa9"), std::string::npos);
    const QJsonObject object = parsedObject(json);
    EXPECT_EQ(object["number"].toInt(), 7);
    EXPECT_EQ(object["name"].toString(), QString::fromUtf8("Tab\tand\nnewline %41 Caf\xc3\xa9.tnt"));
    EXPECT_EQ(object["archive"].toString(), QStringLiteral("maps/odd name.tnt"));
    EXPECT_EQ(object["width"].toInt(), 64);
    EXPECT_EQ(object["height"].toInt(), 32);
    EXPECT_EQ(object["png"].toString(), QString::fromStdString(map.png));
    const QJsonObject facts = object["facts"].toObject();
    EXPECT_EQ(facts["description"].toString(),
              QString::fromUtf8("Quotes \" and \\ backslash, a\ttab, \x01 control, Caf\xc3\xa9, Latin-1 \xc3\xa9"));
    EXPECT_EQ(facts["players"].toString(), QStringLiteral("2, 4"));
    EXPECT_EQ(facts["minWind"].toString(), QStringLiteral("0"));
    EXPECT_TRUE(facts["maxWind"].isNull());
    EXPECT_TRUE(facts["planet"].isNull());
    EXPECT_EQ(facts.size(), 14);
    const QJsonArray surveys = object["surveys"].toArray();
    ASSERT_EQ(surveys.size(), 2);
    EXPECT_EQ(surveys[0].toObject()["cells"].toInt(), 3);
    EXPECT_TRUE(object["error"].isNull());
}

TEST(MapsJson, FailedMapsAndUnreadableArchives) {
    MapRecord failed;
    failed.number = 3;
    failed.name = "Broken.tnt";
    failed.source = "pack.ufo";
    failed.error = "Broken.tnt: \"bad\" map";
    const QJsonObject document =
        parsedObject(mapsJson({surveyedMap(), failed}, {{"damaged \"one\".hpi", "Unable to open HPI archive"}}));
    const QJsonArray maps = document["maps"].toArray();
    ASSERT_EQ(maps.size(), 2);
    const QJsonObject broken = maps[1].toObject();
    EXPECT_EQ(broken["error"].toString(), QStringLiteral("Broken.tnt: \"bad\" map"));
    for (const char *missing : {"width", "height", "tga", "png", "thumbnail", "facts"})
        EXPECT_TRUE(broken[missing].isNull()) << missing;
    EXPECT_TRUE(broken["surveys"].toArray().isEmpty());
    const QJsonArray archives = document["unreadableArchives"].toArray();
    ASSERT_EQ(archives.size(), 1);
    EXPECT_EQ(archives[0].toObject()["archive"].toString(), QStringLiteral("damaged \"one\".hpi"));
    EXPECT_TRUE(parsedObject(mapsJson({}, {}))["maps"].toArray().isEmpty());
}

} // namespace
