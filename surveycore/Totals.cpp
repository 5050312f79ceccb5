#include "surveycore/Totals.h"

#include <cerrno>
#include <cstdio>
#include <istream>

#include <fcntl.h>
#include <unistd.h>

#include "mapcollection/MapOta.h"
#include "surveycore/FeatureWeights.h"

namespace prospectra {

namespace {

bool inRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// The length of the well-formed UTF-8 sequence that starts at `at` (2 to 4 bytes), or 0: overlong forms,
// surrogates and code points beyond U+10FFFF are not well-formed.
size_t utf8SequenceAt(std::string_view text, size_t at) {
    const auto byte = [&](size_t k) { return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0; };
    const unsigned char lead = byte(0);
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    size_t length = 0;
    if (inRange(lead, 0xC2, 0xDF)) length = 2;
    else if (lead == 0xE0) length = 3, low = 0xA0;
    else if (inRange(lead, 0xE1, 0xEC) || inRange(lead, 0xEE, 0xEF)) length = 3;
    else if (lead == 0xED) length = 3, high = 0x9F;
    else if (lead == 0xF0) length = 4, low = 0x90;
    else if (inRange(lead, 0xF1, 0xF3)) length = 4;
    else if (lead == 0xF4) length = 4, high = 0x8F;
    else return 0;
    if (!inRange(byte(1), low, high)) return 0;
    for (size_t k = 2; k < length; ++k)
        if (!inRange(byte(k), 0x80, 0xBF)) return 0;
    return length;
}

void appendEscape(std::string &out, unsigned char code) {
    char escape[7];
    std::snprintf(escape, sizeof escape, "\\u%04x", code);
    out += escape;
}

std::string shareJson(const StartShare &share) {
    return "{\"number\":" + std::to_string(share.start.number) + ",\"x\":" + std::to_string(share.start.x) +
           ",\"y\":" + std::to_string(share.start.y) + ",\"cells\":" + std::to_string(share.cells) +
           ",\"total\":" + std::to_string(share.total) + "}";
}

std::string fairnessJson(const std::vector<StartShare> &shares) {
    const std::string text = fairnessText(shares);
    return text.empty() ? "null" : text;
}

} // namespace

std::vector<MapStart> readMapStarts(prospectra::GameFiles &files, const std::string &mapName, int32_t width, int32_t height) {
    const std::optional<std::string> ota = prospectra::readMapOta(files, mapName);
    return ota ? readStartPositions(*ota, width, height) : std::vector<MapStart>{};
}

prospectra::Result<CellTotals> countMatchingCells(TNTFile &map, const FeatureDatabase &database,
                                                 const std::vector<MapStart> &starts) {
    CellTotals totals;
    totals.shares = emptyShares(starts);
    const auto add = [&totals](const FeatureRecord *record, int32_t x, int32_t y) {
        if (record) {
            totals.cells += record->weight > 0;
            totals.total += record->weight;
            addToShares(totals.shares, x, y, record->weight);
        }
    };
    FeatureWeights weights(map.featureNames(), database);
    const int32_t width = map.width();
    for (int32_t y = 0; y < map.height(); ++y) {
        if (const uint16_t *features = map.featureRow(y)) {
            for (int32_t x = 0; x < width; ++x)
                add(weights.record(features[x]), x, y);
            continue;
        }
        // A row the map cannot serve whole, as the drawing loop met it.
        for (int32_t x = 0; x < width; ++x) {
            const prospectra::Result<const std::string *> name = map.getAnimationNameAt(int64_t(y) * width + x);
            if (!name)
                return name.error();
            add(*name && !(*name)->empty() ? database.find(**name) : nullptr, x, y);
        }
    }
    return totals;
}

std::string jsonString(std::string_view bytes) {
    std::string out = "\"";
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80) {
            if (const size_t length = utf8SequenceAt(bytes, i)) {
                out.append(bytes.substr(i, length));
                i += length;
            } else {
                appendEscape(out, c);
                ++i;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) appendEscape(out, c);
            else out += char(c);
        }
        ++i;
    }
    return out + "\"";
}

std::string totalsLine(const std::string &mapName, const FeatureFilter &filter, size_t definitions,
                       const CellTotals &totals) {
    std::string starts;
    for (const StartShare &share : totals.shares)
        starts += (starts.empty() ? "" : ",") + shareJson(share);
    return "{\"map\":" + jsonString(mapName) + ",\"key\":" + jsonString(filter.key) +
           ",\"value\":" + jsonString(filter.value) + ",\"report\":" + jsonString(filter.report) +
           ",\"definitions\":" + std::to_string(definitions) + ",\"cells\":" + std::to_string(totals.cells) +
           ",\"total\":" + std::to_string(totals.total) + ",\"starts\":[" + starts + "],\"fairness\":" +
           fairnessJson(totals.shares) + "}\n";
}

prospectra::Result<void> appendTotalsLine(const std::string &fileName, const std::string &line) {
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return prospectra::Error{fileName, "Unable to open file for writing"};
    ssize_t written;
    do {
        written = ::write(fd, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    // A short write would leave half a line that the next run's line continues: report it, as no retry
    // could join the two halves again.
    const bool whole = written == static_cast<ssize_t>(line.size());
    if (::close(fd) != 0 || !whole) return prospectra::Error{fileName, "Error while writing file"};
    return {};
}

} // namespace prospectra
