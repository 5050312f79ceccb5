/*
 * Counts finished maps and reports them on a stream, as a line per map or as one terminal line
 * redrawn in place. One lock covers the count, the redraw state and the writing, so calls from
 * several threads come out whole and in order. finish closes the terminal line after the last map.
 */
#include "batch/Progress.h"

#include <cmath>
#include <cstdio>

namespace prospectra {

namespace {

// The terminal line is redrawn at most this often: a fast run would otherwise spend its time drawing.
constexpr auto kRedraw = std::chrono::milliseconds(100);

// Rounds to whole seconds first: 59.6 gives 1:00, and 3725 gives 1:02:05.
std::string duration(double seconds) {
    const long whole = std::lround(seconds);
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

} // namespace

Progress::Progress(std::ostream &out, Mode mode, size_t total)
    : m_out(out), m_mode(mode), m_total(total), m_start(std::chrono::steady_clock::now()), m_lastShown(m_start) {}

std::string Progress::terminalLine(size_t done, double seconds) const {
    std::string line = std::to_string(done) + " of " + std::to_string(m_total) + " maps";
    if (seconds > 0 && done > 0) {
        // The average since the start: 10 of 40 maps in 5 seconds make 2.0 maps/s, so the other 30
        // need 0:15.
        const double rate = double(done) / seconds;
        char figure[32];
        std::snprintf(figure, sizeof figure, ", %.1f maps/s", rate);
        line += figure;
        if (done < m_total)
            line += ", " + duration(double(m_total - done) / rate) + " left";
    }
    return line;
}

void Progress::mapDone(const std::string &name, const std::string &file) {
    std::lock_guard held(m_lock);
    const size_t done = ++m_done;
    if (m_mode == Mode::Lines) {
        m_out << "[" << done << "/" << m_total << "] " << name << (file.empty() ? std::string(" failed") : " -> " + file)
              << '\n' << std::flush;
    } else if (m_mode == Mode::Terminal) {
        const auto now = std::chrono::steady_clock::now();
        // The last map is drawn however recent the redraw before it, so the line ends on the full
        // count.
        if (now - m_lastShown < kRedraw && done < m_total)
            return;
        m_lastShown = now;
        std::string line = terminalLine(done, std::chrono::duration<double>(now - m_start).count());
        // Taken before the padding, so that blanks don't count as text to cover next time.
        const size_t length = line.size();
        // Blanks over what a longer line before left.
        if (length < m_shownLength)
            line.append(m_shownLength - length, ' ');
        m_shownLength = length;
        m_out << '\r' << line << std::flush;
    }
}

void Progress::finish() {
    std::lock_guard held(m_lock);
    if (m_mode == Mode::Terminal && m_shownLength > 0)
        m_out << '\n' << std::flush;
    // With the length at zero, a second call adds no further line break.
    m_shownLength = 0;
}

} // namespace prospectra
