/*
 * Plays a MIDI file through an external player process, one tune at a time.
 */
#include "frontend/help/TunePlayer.h"

#include <QFile>
#include <QStandardPaths>

namespace {

constexpr int kStopWaitMs = 2000;

}  // namespace

TunePlayer::~TunePlayer() {
    Close();
}

void TunePlayer::Play(const QString &midiFile) {
    // Stops the old tune even if the new file turns out to be missing; QProcess cannot start a
    // second program while one runs.
    Close();
    if (!QFile::exists(midiFile))
        return;
    QString program = QStandardPaths::findExecutable(QStringLiteral("fluidsynth"));
    QStringList arguments{QStringLiteral("-i"), QStringLiteral("-q"), midiFile};
    // timidity is only looked for when fluidsynth is not found; with neither, nothing plays.
    if (program.isEmpty()) {
        program = QStandardPaths::findExecutable(QStringLiteral("timidity"));
        arguments = {QStringLiteral("-idqq"), midiFile};
    }
    if (program.isEmpty())
        return;
    m_player.setStandardInputFile(QProcess::nullDevice());
    m_player.setStandardOutputFile(QProcess::nullDevice());
    m_player.setStandardErrorFile(QProcess::nullDevice());
    m_player.start(program, arguments);
}

void TunePlayer::Close() {
    if (m_player.state() == QProcess::NotRunning)
        return;
    m_player.terminate();
    // Asks politely first, then kills; with 2000 ms for each wait, Close can block for about four
    // seconds.
    if (!m_player.waitForFinished(kStopWaitMs)) {
        m_player.kill();
        m_player.waitForFinished(kStopWaitMs);
    }
}

bool TunePlayer::IsPlaying() const {
    return m_player.state() != QProcess::NotRunning;
}
