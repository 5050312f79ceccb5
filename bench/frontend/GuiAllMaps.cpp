// "Survey ALL maps" through the main window (offscreen, the real console program) against the console
// runs of the same survey scripts one after the other: maps per second of each and their ratio. What the
// front-end adds to the console's work is noticing each map's end and starting the next.
//
// Usage: bench_gui_all_maps [--demo GAME_DIR] [--maps N] [--rounds N]
// Each round runs both ways once, alternately (default 3 rounds); the rates are over all rounds.
// Default: a demo installation generated with tagen into a temporary folder (--small for a quick run is
// not used: its maps are too small to be a fair load).
#include "frontend/Dialogs.h"
#include "frontend/GameDirectory.h"
#include "frontend/MainWindow.h"
#include "frontend/FileSystem.h"
#include "frontend/ProgramEnd.h"
#include "frontend/survey/SurveyScript.h"
#include "frontend/survey/SurveyFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

const QString Bin = QStringLiteral(PROSPECTRA_BIN_DIR);

QStringList listedMaps(const MainWindow &window) {
    QStringList maps;
    for (int row = 0; row < window.mapList()->count(); ++row)
        maps << window.mapList()->item(row)->text();
    return maps;
}

// Each map's survey script run to its end by the shell, as the front-end would run it, without a window.
double consoleSeconds(const QStringList &maps, const SurveyOptions &options) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), ProgramDirectory() + QLatin1Char(':') + environment.value("PATH"));
    QElapsedTimer clock;
    clock.start();
    for (const QString &map : maps) {
        WriteTextFile(SurveyScriptPath(), SurveyScriptText(map, SurveyJobs(options)));
        QProcess shell;
        shell.setProcessEnvironment(environment);
        shell.setWorkingDirectory(ProgramDirectory());
        shell.setStandardInputFile(QProcess::nullDevice());
        shell.setStandardOutputFile(QProcess::nullDevice());
        shell.setStandardErrorFile(QProcess::nullDevice());
        shell.start(QStringLiteral("/bin/sh"), {SurveyScriptPath()});
        shell.waitForFinished(-1);
        DeleteMarkers(int(SurveyJobs(options).size()));
        DeleteDoneMarker();
        QFile::remove(SurveyPicturePath(map));
    }
    return clock.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString game;
    int mapLimit = 0;
    int rounds = 3;
    const QStringList arguments = app.arguments();
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--demo"))
            game = arguments[i + 1];
        else if (arguments[i] == QLatin1String("--maps"))
            mapLimit = arguments[i + 1].toInt();
        else if (arguments[i] == QLatin1String("--rounds"))
            rounds = std::max(arguments[i + 1].toInt(), 1);
    }

    QTemporaryDir root;
    QDir work(root.path());
    work.mkpath(QStringLiteral("bin"));
    work.mkpath(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(work.filePath(QStringLiteral("config"))));
    SetProgramDirectory(work.filePath(QStringLiteral("bin")));
    QFile::link(Bin + QStringLiteral("/prospectra"), JoinPath(ProgramDirectory(), QStringLiteral("prospectra")));
    if (game.isEmpty()) {
        game = work.filePath(QStringLiteral("game"));
        QProcess tagen;
        tagen.setStandardOutputFile(QProcess::nullDevice());
        tagen.start(Bin + QStringLiteral("/tagen"), {"--out", game, "--seed", "1"});
        if (!tagen.waitForFinished(-1) || tagen.exitCode() != 0) {
            std::fprintf(stderr, "tagen failed\n");
            return 1;
        }
    }
    SaveGameDirectory(game);
    SetMessageHook([](QWidget *, const MessageRequest &request) {
        if (request.title != QLatin1String("Wheew!"))
            std::fprintf(stderr, "%s\n", qPrintable(request.text));
    });
    SetProgramEndHook([](int) {});

    MainWindow window;
    window.load();
    while (mapLimit > 0 && window.mapList()->count() > mapLimit)
        delete window.mapList()->takeItem(window.mapList()->count() - 1);
    const QStringList maps = listedMaps(window);
    if (maps.isEmpty()) {
        std::fprintf(stderr, "no maps listed in %s\n", qPrintable(game));
        return 1;
    }

    double console = 0;
    double gui = 0;
    for (int round = 0; round < rounds; ++round) {
        console += consoleSeconds(maps, window.surveyOptions());
        QElapsedTimer clock;
        clock.start();
        window.surveyAllMaps();
        gui += clock.nsecsElapsed() / 1e9;
    }
    // The closing steps give the outside archives their names back; the end hook keeps the process.
    EndProgram(0);

    const double consoleRate = double(maps.size()) * rounds / console;
    const double guiRate = double(maps.size()) * rounds / gui;
    std::printf("%lld maps, four surveys each, %d rounds\n", static_cast<long long>(maps.size()), rounds);
    std::printf("console runs alone: %.1f maps/s\n", consoleRate);
    std::printf("all-maps survey:    %.1f maps/s\n", guiRate);
    std::printf("ratio:              %.2f\n", guiRate / consoleRate);
    return 0;
}
