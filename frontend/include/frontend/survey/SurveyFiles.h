#pragma once
// The files a survey shares with its script process in the program directory: "Profile.bat", the job
// markers 0.fin, 1.fin, ... and "ok.fin", the survey picture named after the map, and the error log.
#include <QString>

QString SurveyScriptPath();
QString MarkerPath(int n);
QString DoneMarkerPath();
QString SurveyPicturePath(const QString &mapName);
// The totals the console runs of a survey append to, beside the picture: M.json.
QString SurveyTotalsPath(const QString &mapName);
// The error output of the survey's script process; read when a survey made no picture, then removed.
QString SurveyLogPath();

// The whole file as text; empty when it is missing, cannot be opened or cannot be read.
QString ReadWholeFile(const QString &path);
// Creates or truncates the file and writes the text and a line end. Failures are silent.
void WriteTextFile(const QString &path, const QString &text);

// Deletes the markers 0 to 3, in turn, stopping silently at the first that cannot be deleted.
void DeleteJobMarkers();
// Deletes "ok.fin"; a failure is ignored.
void DeleteDoneMarker();
// Deletes the markers 0 to count - 1, whether they exist or not.
void DeleteMarkers(int count);

// A whole number as the classic number-to-text conversion writes it: a space where a plus sign would be.
QString SignedText(qint16 value);

// What a progress window shows for current of total.
struct ProgressFigures {
    bool hasBar = false;
    int bar = 0;          // the percentage rounded to the nearest whole number, halves to even
    bool hasLabel = false;
    QString label;        // the percentage cut to a whole number, with the sign position, then "%"
};
// current / total x 100 as a 32-bit float; a step that cannot be done (no total, a bar value outside
// 0..100) is left out.
ProgressFigures ProgressFor(qint16 current, qint16 total);
