#pragma once
// The about window's tune: a MIDI file played by a player found on PATH (fluidsynth or timidity) in a
// child process, ended on Close. Without a player, or without the file, there is silence.
#include <QProcess>
#include <QString>

class TunePlayer {
public:
    ~TunePlayer();

    // Starts the tune from its beginning (ending any tune still playing).
    void Play(const QString &midiFile);
    // Ends the tune; nothing when none plays.
    void Close();
    bool IsPlaying() const;

private:
    QProcess m_player;
};
