#pragma once
// The survey kinds and the text of "Profile.bat": one console run and one marker line per chosen kind.
#include <QList>
#include <QString>

// The check marks of the Options menu that decide a survey.
struct SurveyOptions {
    bool ReclaimM = false;
    bool Metal = false;
    bool Geos = false;
    bool ReclaimE = false;
    bool Urban = false;  // adds "-b 20000" to the reclaimable-metal run only
    bool TerrainInColour = false;  // adds "--terrain colour" to the first run, which starts the picture

    bool AnyKind() const { return ReclaimM || Metal || Geos || ReclaimE; }
};

struct SurveyJob {
    QString Label;      // shown while the job runs
    QString Tag;        // written into the job's marker file
    QString Arguments;  // the console arguments after the output name, beginning with ".tga"
};

// The checked kinds in their fixed order: reclaimable metal, metal patches, geo vents, reclaimable energy.
QList<SurveyJob> SurveyJobs(const SurveyOptions &options);

// A word for the POSIX shell: single quotes, with ' written as '\'' so that nothing in it is special.
QString ShellQuote(const QString &word);

// The two lines of job n for map M: the console run, which also appends its totals to M.json, and its
// marker.
QString JobLines(const QString &mapName, const SurveyJob &job, int n);

// The batch text: every job's lines, an empty line and "echo OK > ok.fin", lines ending in LF; the last
// line end is the one WriteTextFile adds.
QString BatchText(const QString &mapName, const QList<SurveyJob> &jobs);
