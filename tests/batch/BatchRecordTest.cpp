// What prospectra-batch records must be what it did: a stopped run, a failure, an input that changed, a game
// folder written another way, unusual map names, a hang-up or closed output, an output folder it cannot
// write, and a state it cannot trust.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <sstream>
#include <streambuf>
#include <thread>

#include "batch/BatchOptions.h"
#include "batch/BatchRun.h"
#include "batch/StopRequest.h"
#include "tests/batch/BatchTesting.h"
#include "tests/common/TempDir.h"

using namespace prospectra;

namespace fs = std::filesystem;
using batch_testing::folderFiles;
using batch_testing::mapsJsonOf;
using batch_testing::readFile;
using batch_testing::run;
using batch_testing::SmallGame;
using batch_testing::surveyedIn;
using testing_support::ChildResult;

namespace {

const char *const kState = ".prospectra-batch-state";

// The run's lines, with a stop asked for as the given map's line is written: with one job, the run then
// starts no other map, so what it did is known in advance.
class StopAfterLines : public std::streambuf {
public:
    StopAfterLines(StopRequest &stop, size_t maps) : m_stop(stop), m_maps(maps) {}
    std::string text;

protected:
    int overflow(int c) override {
        if (c == EOF)
            return 0;
        text += char(c);
        if (c == '\n') {
            // A map's line: "[2/5] Name.tnt -> 0002-Name.tga".
            if (text[m_lineStart] == '[' && ++m_seen == m_maps)
                m_stop.request(SIGINT);
            m_lineStart = text.size();
        }
        return c;
    }

private:
    StopRequest &m_stop;
    size_t m_maps;
    size_t m_seen = 0;
    size_t m_lineStart = 0;
};

struct RunResult {
    int status;
    std::string out, err;
};

// The batch run in this process, stopped after `stopAfter` maps (0: not stopped).
RunResult runHere(const std::vector<std::string> &args, size_t stopAfter = 0) {
    std::vector<std::string> all = {"prospectra-batch"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &arg : all)
        argv.push_back(arg.data());
    BatchOptions options;
    std::ostringstream usage, err;
    EXPECT_EQ(parseBatchArguments(int(argv.size()), argv.data(), options, usage, usage), BatchParse::Run);
    StopRequest stop;
    StopAfterLines lines(stop, stopAfter ? stopAfter : size_t(-1));
    std::ostream out(&lines);
    const int status = runBatch(options, out, err, false, stop);
    return {status, lines.text, err.str()};
}

std::set<std::string> mapNames(int from, int to) {
    std::set<std::string> names;
    for (int k = from; k <= to; ++k)
        names.insert("Map" + std::to_string(k) + ".tnt");
    return names;
}

// Each listed map's name with its object of maps.json.
std::map<std::string, QJsonObject> listedMaps(const fs::path &out) {
    std::map<std::string, QJsonObject> maps;
    for (const QJsonValue &value : mapsJsonOf(out)["maps"].toArray())
        maps[value.toObject()["name"].toString().toStdString()] = value.toObject();
    return maps;
}

std::string ota(const std::string &gravity) {
    return "[GlobalHeader]\r\n{\r\n\tmissionname=Test;\r\n\tgravity=" + gravity + ";\r\n}\r\n";
}

void writePalette(const fs::path &game, int tint) {
    std::string palette;
    for (int i = 0; i < 256; ++i)
        palette += std::string{char(tint), char(i), char(255 - i), 0};
    fs::create_directories(game / "palettes");
    Installation::writeFile((game / "palettes" / "PALETTE.PAL").string(), palette);
}

// A run stopped after a change has made only some maps again: the rest must not be recorded as made
// under the new settings or definitions, and the next run makes exactly them, to the files one whole run
// would have written.
TEST(BatchRecord, StoppedRunAfterAChangeRecordsOnlyWhatItMade) {
    struct Case {
        const char *what;
        std::function<void(SmallGame &)> change;
        std::vector<std::string> stoppedWith; // options of the stopped run
        std::vector<std::string> nextWith;    // and of the run after it
        std::vector<std::string> firstWith = {}; // options of the run before the change
    };
    const std::vector<std::string> colour = {"--terrain", "colour"};
    const std::vector<std::string> force = {"--force"};
    const std::vector<Case> cases = {
        {"terrain in colour", [](SmallGame &) {}, colour, colour},
        {"a definition changed",
         [](SmallGame &game) {
             Installation::writeArchive((game.path() / "totala1.hpi").string(),
                                        {{"features\\all.tdf", "[Rock]\r\n{\r\n\treclaimable=1;\r\n\tmetal=500;\r\n}\r\n"}});
         },
         {}, {}},
        {"--force", [](SmallGame &) {}, force, {}},
        {"another palette", [](SmallGame &game) { writePalette(game.path(), 10); }, colour, colour, colour},
        {"every map's .ota added",
         [](SmallGame &game) {
             for (int k = 1; k <= 5; ++k)
                 Installation::writeFile((game.path() / "maps" / ("Map" + std::to_string(k) + ".ota")).string(),
                                         ota("9" + std::to_string(k)));
         },
         {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir top;
        SmallGame game(top.path() / "game");
        writePalette(game.path(), 200);
        for (int k = 1; k <= 5; ++k)
            game.addArchivedMap("map" + std::to_string(k) + ".ufo", "Map" + std::to_string(k), k);
        const fs::path out = top.path() / "out";
        const std::vector<std::string> base = {"--game", game.path().string(), "--jobs", "1", out.string()};
        const auto with = [&](std::vector<std::string> extra) {
            extra.insert(extra.end(), base.begin(), base.end());
            return extra;
        };
        ASSERT_EQ(runHere(with(c.firstWith)).status, 0);
        c.change(game);

        const RunResult stopped = runHere(with(c.stoppedWith), 2);
        EXPECT_EQ(stopped.status, 128 + SIGINT) << stopped.out << stopped.err;
        EXPECT_EQ(surveyedIn(stopped.out), mapNames(1, 2)) << stopped.out;
        EXPECT_NE(stopped.out.find("Stopped: 2 of 5 maps surveyed\n"), std::string::npos) << stopped.out;

        const RunResult next = runHere(with(c.nextWith));
        EXPECT_EQ(next.status, 0) << next.out << next.err;
        EXPECT_EQ(surveyedIn(next.out), mapNames(3, 5)) << next.out;
        EXPECT_NE(next.out.find("5 of 5 maps surveyed; 2 unchanged since the last run\n"), std::string::npos)
            << next.out;

        const fs::path whole = top.path() / "whole";
        std::vector<std::string> wholeArgs = c.nextWith;
        wholeArgs.insert(wholeArgs.end(), {"--game", game.path().string(), whole.string()});
        ASSERT_EQ(runHere(wholeArgs).status, 0);
        std::map<std::string, std::string> made = folderFiles(out), expected = folderFiles(whole);
        made.erase(kState), expected.erase(kState);
        EXPECT_TRUE(made == expected);
    }
}

// A failure need not be the map's: a full disk or a file in the way fails it as well. The next run tries
// it again.
TEST(BatchRecord, FailedMapIsTriedAgain) {
    TempDir top;
    SmallGame game(top.path() / "game");
    game.addArchivedMap("alpha.ufo", "Alpha", 1);
    game.addArchivedMap("beta.ufo", "Beta", 2);
    const fs::path work = top.path() / "work", out = work / "out";
    const std::vector<std::string> args = {"--game", game.path().string(), "out"};
    fs::create_directories(out / "0002-Beta.png");
    const ChildResult failed = run("prospectra-batch", args, work);
    EXPECT_EQ(failed.status, 1) << failed.out << failed.err;
    EXPECT_NE(failed.err.find("Failed: Beta.tnt: "), std::string::npos) << failed.err;

    fs::remove(out / "0002-Beta.png");
    const ChildResult again = run("prospectra-batch", args, work);
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_EQ(surveyedIn(again.out), std::set<std::string>{"Beta.tnt"}) << again.out;
    EXPECT_TRUE(listedMaps(out)["Beta.tnt"]["error"].isNull());
}

// A map's files depend on its .tnt and .ota wherever they are found, the palette with terrain in colour,
// and the definitions: a change to any of them makes the map again, and only the maps it touches.
TEST(BatchRecord, EveryInputOfAMapCounts) {
    TempDir top;
    SmallGame game(top.path() / "game");
    writePalette(game.path(), 200);
    game.addArchivedMap("alpha.ufo", "Alpha", 1);
    game.addArchivedMap("beta.ufo", "Beta", 2);
    game.addLooseMap("Gamma", 3);
    Installation::writeFile((game.path() / "maps" / "Alpha.ota").string(), ota("112"));
    const fs::path work = top.path() / "work", out = work / "out";
    const std::vector<std::string> args = {"--terrain", "colour", "--game", game.path().string(), "out"};
    ASSERT_EQ(run("prospectra-batch", args, work).status, 0);
    const std::set<std::string> all = {"Alpha.tnt", "Beta.tnt", "Gamma.tnt"};

    struct Step {
        const char *what;
        std::function<void()> change;
        std::set<std::string> surveyed;
    };
    const std::vector<Step> steps = {
        {"a loose .ota edited, same size",
         [&] {
             Installation::writeFile((game.path() / "maps" / "Alpha.ota").string(), ota("113"));
             game.touch("maps/Alpha.ota");
         },
         {"Alpha.tnt"}},
        {"a loose .ota added for an archived map",
         [&] { Installation::writeFile((game.path() / "maps" / "Beta.ota").string(), ota("90")); },
         {"Beta.tnt"}},
        {"an .ota in the game folder itself, found first",
         [&] { Installation::writeFile((game.path() / "Gamma.ota").string(), ota("70")); },
         {"Gamma.tnt"}},
        {"the loose .ota removed", [&] { fs::remove(game.path() / "maps" / "Beta.ota"); }, {"Beta.tnt"}},
        {"another palette of the same size", [&] { writePalette(game.path(), 10); }, all},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const ChildResult again = run("prospectra-batch", args, work);
        EXPECT_EQ(again.status, 0) << again.out << again.err;
        EXPECT_EQ(surveyedIn(again.out), step.surveyed) << again.out;
    }
    std::map<std::string, QJsonObject> maps = listedMaps(out);
    EXPECT_EQ(maps["Alpha.tnt"]["facts"].toObject()["gravity"].toString(), QStringLiteral("113"));
    EXPECT_TRUE(maps["Beta.tnt"]["facts"].toObject()["gravity"].isNull());
    EXPECT_EQ(maps["Gamma.tnt"]["facts"].toObject()["gravity"].toString(), QStringLiteral("70"));
}

// The game folder written another way is the same folder: nothing is surveyed again.
TEST(BatchRecord, GameFolderWrittenAnyWayIsTheSame) {
    TempDir top;
    SmallGame game(top.path() / "game");
    game.addArchivedMap("alpha.ufo", "Alpha", 1);
    game.addLooseMap("Delta", 4);
    ASSERT_EQ(run("prospectra-batch", {"--game", game.path().string(), "out"}, top.path()).status, 0);
    for (const std::string &spelling : {std::string("game"), std::string("./game"), std::string("game/"),
                                        std::string("game/../game"), game.path().string() + "/"}) {
        SCOPED_TRACE(spelling);
        const ChildResult again = run("prospectra-batch", {"--game", spelling, "out"}, top.path());
        EXPECT_EQ(again.status, 0) << again.out << again.err;
        EXPECT_EQ(surveyedIn(again.out), std::set<std::string>{}) << again.out;
    }
}

// Every map the console program can survey is surveyed, whatever its name holds; a name the file look-up
// cannot take is named as failed, with the reason. None is left out without a word.
TEST(BatchRecord, UnusualNamesSurveyedOrNamedAsFailed) {
    TempDir top;
    SmallGame game(top.path() / "game");
    const std::vector<std::string> surveyed = {"Wait... What", "..hidden", "Tab\there", "Line\nbreak", "100%1 metal %2"};
    for (size_t k = 0; k < surveyed.size(); ++k)
        game.addLooseMap(surveyed[k], int(k));
    game.addArchivedMap("dots.ufo", "Dots... In Archive", 7);
    game.addLooseMap("Star*", 8);
    game.addLooseMap("Back\\slash", 9);
    const fs::path work = top.path() / "work", out = work / "out";
    const ChildResult result = run("prospectra-batch", {"--game", game.path().string(), "out"}, work);
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_NE(result.out.find("6 of 8 maps surveyed, 2 failed\n"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("Failed: Star*.tnt: The map's name holds \"*\" or \"?\""), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("Failed: Back\\slash.tnt: The map's name holds a path separator"), std::string::npos)
        << result.err;
    // A name's line break or tab does not break the run's lines.
    EXPECT_NE(result.out.find("] Line\\nbreak.tnt -> "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("] Tab\\there.tnt -> "), std::string::npos) << result.out;

    std::map<std::string, QJsonObject> maps = listedMaps(out);
    EXPECT_EQ(maps.size(), 8u);
    for (std::string name : surveyed) {
        name += ".tnt";
        ASSERT_TRUE(maps.count(name)) << name;
        EXPECT_TRUE(maps[name]["error"].isNull()) << name;
        const std::string tga = maps[name]["tga"].toString().toStdString();
        EXPECT_GT(readFile(out / tga).size(), 18u) << name;
    }
    EXPECT_TRUE(maps["Dots... In Archive.tnt"]["error"].isNull());
    EXPECT_FALSE(maps["Star*.tnt"]["error"].isNull());
    // The page shows a name with "%1" in it as it is.
    const std::string page = readFile(out / "index.html");
    EXPECT_NE(page.find("-100_1_metal_2-small.png\" alt=\"100%1 metal %2\" width=\""), std::string::npos);
    EXPECT_EQ(page.find("%4"), std::string::npos);
}

// A name in 8-bit text is Latin-1 to its last letter: "Caf\xe9" is "Café" in its file names and on the page,
// not "Caf" as if the é began a UTF-8 sequence still to come.
TEST(BatchRecord, EightBitNamesAreLatin1ToTheirEnd) {
    TempDir top;
    SmallGame game(top.path() / "game");
    game.addLooseMap("Caf\xe9", 1);
    const fs::path out = top.path() / "out";
    const ChildResult result = run("prospectra-batch", {"--game", game.path().string(), "out"}, top.path());
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const std::map<std::string, QJsonObject> maps = listedMaps(out);
    ASSERT_EQ(maps.size(), 1u);
    const QJsonObject &map = maps.begin()->second;
    EXPECT_EQ(map["png"].toString(), QStringLiteral("0001-Caf_.png"));
    EXPECT_EQ(map["thumbnail"].toString(), QStringLiteral("0001-Caf_-small.png"));
    EXPECT_EQ(map["tga"].toString(), QStringLiteral("0001-Caf_.tga"));
    EXPECT_TRUE(fs::exists(out / "0001-Caf_.png"));
    EXPECT_NE(readFile(out / "index.html").find("<td>Caf\xc3\xa9</td>"), std::string::npos);
}

// Standard output closed before the first line (the batch piped into "head", which has ended): the run
// goes on unseen, and records every map.
TEST(BatchRecord, ClosedOutputDoesNotEndTheRun) {
    TempDir top;
    SmallGame game(top.path() / "game");
    game.addArchivedMap("alpha.ufo", "Alpha", 1);
    game.addLooseMap("Delta", 4);
    const fs::path out = top.path() / "out";
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    close(pipeEnds[0]);
    const std::string program = batch_testing::kBin + "/prospectra-batch";
    const std::string gamePath = game.path().string(), outPath = out.string(), errPath = (top.path() / "err").string();
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGPIPE, SIG_DFL);
        dup2(pipeEnds[1], 1);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
        execl(program.c_str(), program.c_str(), "--game", gamePath.c_str(), outPath.c_str(), (char *)nullptr);
        _exit(127);
    }
    close(pipeEnds[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(errPath);
    EXPECT_EQ(listedMaps(out).size(), 2u);
    EXPECT_TRUE(fs::exists(out / kState));
}

// An output folder that cannot be made or written ends the run before the first map, with one message.
TEST(BatchRecord, OutputFolderThatCannotBeWritten) {
    TempDir top;
    SmallGame game(top.path() / "game");
    game.addArchivedMap("alpha.ufo", "Alpha", 1);
    game.addLooseMap("Delta", 4);
    Installation::writeFile((top.path() / "afile").string(), "in the way");
    struct Case {
        std::string folder;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"afile", "prospectra-batch: cannot make the output folder afile: a file of that name is in the way\n"},
        {"afile/out", "prospectra-batch: cannot make the output folder afile/out: the file afile is in the way\n"},
        // Exists, but not even the superuser may write there.
        {"/proc/self", "prospectra-batch: cannot write into the output folder /proc/self: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        const ChildResult result = run("prospectra-batch", {"--game", game.path().string(), c.folder}, top.path());
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(result.err.starts_with(c.message)) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

// A state that cannot be read is replaced, and the maps numbered anew leave none of the files of their
// old numbers; files of other naming stay. A state of the earlier plain-text kind keeps the maps' numbers.
TEST(BatchRecord, LostStateLeavesNoUnownedFiles) {
    TempDir top;
    SmallGame game(top.path() / "game");
    game.addArchivedMap("beta.ufo", "Beta", 2);
    game.addArchivedMap("gamma.ufo", "Gamma", 3);
    const fs::path work = top.path() / "work", out = work / "out";
    const std::vector<std::string> args = {"--game", game.path().string(), "out"};
    ASSERT_EQ(run("prospectra-batch", args, work).status, 0);
    Installation::writeFile((out / kState).string(), "{\"format\":\"prospectra-batch state 2\",\"maps\":[");
    for (const char *other : {"notes.txt", "0001-Beta.txt", "1-Beta.png"})
        Installation::writeFile((out / other).string(), "mine");
    game.addArchivedMap("aardvark.ufo", "Aardvark", 5);
    const ChildResult again = run("prospectra-batch", args, work);
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    std::set<std::string> expected = {"maps.json", "index.html", kState, "notes.txt", "0001-Beta.txt", "1-Beta.png"};
    for (const auto &[name, map] : listedMaps(out))
        for (const char *kind : {"tga", "png", "thumbnail"})
            expected.insert(map[kind].toString().toStdString());
    std::set<std::string> present;
    for (const auto &[name, bytes] : folderFiles(out))
        present.insert(name);
    EXPECT_EQ(present, expected);
    EXPECT_EQ(listedMaps(out)["Beta.tnt"]["tga"].toString(), QStringLiteral("0002-Beta.tga"));

    // The earlier kind of state: its numbers stay, its maps are made again, and it is written anew.
    std::string facts(14, '\t');
    std::string old = "prospectra-batch state 1\nsettings\tx\ndefinitions\t\nnext\t12\n";
    for (const auto &[number, name] : {std::pair{7, "Aardvark"}, {9, "Beta"}, {11, "Gamma"}})
        old += "map\t" + std::to_string(number) + "\t" + name + ".tnt\tx.ufo\t\t0\t0\t0\t0\t\t\t" + facts +
               "\t0\t0\tBad stream\n";
    Installation::writeFile((out / kState).string(), old + "end\n");
    const ChildResult fromOld = run("prospectra-batch", args, work);
    ASSERT_EQ(fromOld.status, 0) << fromOld.out << fromOld.err;
    EXPECT_EQ(surveyedIn(fromOld.out), (std::set<std::string>{"Aardvark.tnt", "Beta.tnt", "Gamma.tnt"}));
    std::map<std::string, QJsonObject> maps = listedMaps(out);
    EXPECT_EQ(maps["Aardvark.tnt"]["tga"].toString(), QStringLiteral("0007-Aardvark.tga"));
    EXPECT_EQ(maps["Gamma.tnt"]["tga"].toString(), QStringLiteral("0011-Gamma.tga"));
    EXPECT_TRUE(readFile(out / kState).starts_with("{\"format\":\"prospectra-batch state 2\""));
    EXPECT_FALSE(fs::exists(out / "0002-Beta.tga"));
}

} // namespace
