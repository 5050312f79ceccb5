#pragma once
// The survey kinds and the text of "Profile.bat": one console run and one marker line per chosen kind.
#include "frontend/survey/SurveyTotals.h"

#include <QList>
#include <QString>

#include <array>
#include <initializer_list>

// The check marks of the Options menu that decide a survey.
struct SurveyOptions {
    std::array<bool, prospectra::kSurveyKindCount> Chosen{}; // per kind of survey
    bool Urban = false;  // adds its "-b" to the runs of the kinds that urban map mode strengthens
    bool TerrainInColour = false;  // adds "--terrain colour" to the first run, which starts the picture

    bool AnyKind() const;
    // Options with the given kinds chosen and urban map mode as given; the terrain in grey.
    static SurveyOptions Of(std::initializer_list<SurveyKind> kinds, bool urban = false);
};

struct SurveyJob {
    QString Label;      // shown while the job runs
    QString Tag;        // written into the job's marker file
    QString Arguments;  // the console arguments after the output name, beginning with ".tga"
};

// The chosen kinds in the order of the kinds' table.
QList<SurveyJob> SurveyJobs(const SurveyOptions &options);

// A word for the POSIX shell: single quotes, with ' written as '\'' so that nothing in it is special.
QString ShellQuote(const QString &word);

// The two lines of job n for map M: the console run, which also appends its totals to M.json, and its
// marker.
QString JobLines(const QString &mapName, const SurveyJob &job, int n);

// The script text: every job's lines, an empty line and "echo OK > ok.fin", lines ending in LF; the last
// line end is the one WriteTextFile adds.
QString SurveyScriptText(const QString &mapName, const QList<SurveyJob> &jobs);
