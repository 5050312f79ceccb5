#pragma once
// What the batch tells while it runs: on a terminal one line that updates in place (maps done of total,
// maps per second, time left); otherwise one line per map; when quiet, nothing.
#include <chrono>
#include <cstddef>
#include <mutex>
#include <ostream>
#include <string>

namespace prospectra {

class Progress {
public:
    enum class Mode { Terminal, Lines, Quiet };

    Progress(std::ostream &out, Mode mode, size_t total);

    // From any thread, once per map, with the picture's file name or empty for a failure.
    void mapDone(const std::string &name, const std::string &file);
    // Ends the line updated in place, so that what follows starts on a line of its own.
    void finish();

private:
    std::string terminalLine(size_t done, double seconds) const;

    std::ostream &m_out;
    Mode m_mode;
    size_t m_total;
    size_t m_done = 0;
    size_t m_shownLength = 0;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastShown;
    std::mutex m_lock;
};

} // namespace prospectra
