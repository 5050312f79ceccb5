/*
 * Names the survey's files in the work folder, reads, writes and deletes them, and works out the
 * progress figures. The marker functions share the numbering of MarkerPath, which counts jobs from
 * 0.
 */
#include "frontend/survey/SurveyFiles.h"

#include "frontend/FileSystem.h"
#include "frontend/WorkFolder.h"

#include <QFile>

#include <cmath>

QString SurveyScriptPath() {
    return JoinPath(WorkDirectory(), QStringLiteral("Profile.bat"));
}

QString MarkerPath(int n) {
    return JoinPath(WorkDirectory(), QString::number(n) + QStringLiteral(".fin"));
}

QString DoneMarkerPath() {
    return JoinPath(WorkDirectory(), QStringLiteral("ok.fin"));
}

QString SurveyPicturePath(const QString &mapName) {
    return JoinPath(WorkDirectory(), mapName + QStringLiteral(".tga"));
}

QString SurveyTotalsPath(const QString &mapName) {
    return JoinPath(WorkDirectory(), mapName + QStringLiteral(".json"));
}

QString SurveyLogPath() {
    return JoinPath(WorkDirectory(), QStringLiteral("Profile.log"));
}

QString ReadWholeFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // A read that fails half way gives the same empty text as a missing file, so no caller takes
    // partial content for a filled marker.
    if (file.error() != QFileDevice::NoError)
        return {};
    return QString::fromLocal8Bit(bytes);
}

void WriteTextFile(const QString &path, const QString &text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write((text + QLatin1Char('\n')).toLocal8Bit());
}

void DeleteJobMarkers() {
    for (int n = 0; n <= 3; ++n)
        if (!QFile::remove(MarkerPath(n)))
            return;
}

void DeleteDoneMarker() {
    QFile::remove(DoneMarkerPath());
}

void DeleteMarkers(int count) {
    for (int n = 0; n < count; ++n)
        QFile::remove(MarkerPath(n));
}

QString SignedText(qint16 value) {
    // The space stands where a minus sign would: 3 gives " 3" and -3 gives "-3".
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

// The bar rounds while the label cuts off: 2 of 3 is 66.67, so the bar is 67 and the label " 66%".
// A total of 0 gives neither.
ProgressFigures ProgressFor(qint16 current, qint16 total) {
    ProgressFigures figures;
    if (total == 0)
        return figures;
    const float percentage = float(current) / float(total) * 100.0f;
    const float rounded = std::nearbyint(percentage);
    // Beyond 100 only the bar is left out: 5 of 4 still has the label " 125%".
    if (rounded >= 0.0f && rounded <= 100.0f) {
        figures.hasBar = true;
        figures.bar = int(rounded);
    }
    const float whole = std::trunc(percentage);
    if (std::fabs(whole) <= 32767.0f) {
        figures.hasLabel = true;
        figures.label = SignedText(qint16(whole)) + QLatin1Char('%');
    }
    return figures;
}
