#pragma once
// Start positions' shares counted the plain way, to hold the program's totals line against: every weighted
// cell, one after the other, to the start at the smallest distance, the first in number order on a tie;
// cells of weight 0 or less to nobody.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace testing_support {

struct PlainStart {
    int number;
    int32_t x, y; // cell
};

struct WeightedCell {
    int32_t x, y;
    int64_t weight;
};

// The end of a totals line from its starts on: ,"starts":[…],"fairness":F} with F to 3 decimals or null.
inline std::string plainSharesJson(std::vector<PlainStart> starts, const std::vector<WeightedCell> &cells) {
    std::sort(starts.begin(), starts.end(), [](const PlainStart &a, const PlainStart &b) { return a.number < b.number; });
    std::vector<int64_t> counts(starts.size()), totals(starts.size());
    for (const WeightedCell &cell : cells) {
        if (cell.weight <= 0 || starts.empty())
            continue;
        size_t nearest = 0;
        double best = 1e300;
        for (size_t i = 0; i < starts.size(); ++i) {
            const double d = std::hypot(double(starts[i].x - cell.x), double(starts[i].y - cell.y));
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        ++counts[nearest];
        totals[nearest] += cell.weight;
    }
    std::string json = ",\"starts\":[";
    for (size_t i = 0; i < starts.size(); ++i)
        json += std::string(i ? "," : "") + "{\"number\":" + std::to_string(starts[i].number) +
                ",\"x\":" + std::to_string(starts[i].x) + ",\"y\":" + std::to_string(starts[i].y) +
                ",\"cells\":" + std::to_string(counts[i]) + ",\"total\":" + std::to_string(totals[i]) + "}";
    json += "],\"fairness\":";
    const int64_t smallest = starts.empty() ? 0 : *std::min_element(totals.begin(), totals.end());
    const int64_t largest = starts.empty() ? 0 : *std::max_element(totals.begin(), totals.end());
    if (starts.size() < 2 || largest == 0)
        return json + "null}";
    char ratio[16];
    std::snprintf(ratio, sizeof ratio, "%.3f", double(smallest) / double(largest));
    return json + ratio + "}";
}

// The totals line without what the land adds to it (each start's spots, nearest spots, share by land and
// island; the line's spots, fairness by land and player counts): the straight-line figures alone.
inline std::string straightLineFigures(const std::string &line) {
    static const std::regex startLand(
        R"re(,"spots":\d+,"nearestSpots":\[[^\]]*\],"byLand":(\{[^}]*\}|null),"island":(true|false|null))re");
    static const std::regex lineLand(R"re(,"spots":\[[^\]]*\],"fairnessByLand":[^,]*,"players":\[.*\],"moveClass":(null|"([^"\\]|\\.)*")\}$)re");
    return std::regex_replace(std::regex_replace(line, startLand, ""), lineLand, "}");
}

// The starts a totals line names, in its order; empty when it names none or cannot be read.
inline std::vector<PlainStart> startsOfLine(const std::string &line) {
    std::vector<PlainStart> starts;
    const std::string key = "\"starts\":[";
    size_t at = line.find(key);
    if (at == std::string::npos)
        return starts;
    at += key.size();
    while (at < line.size() && line[at] == '{') {
        PlainStart start{};
        if (std::sscanf(line.c_str() + at, "{\"number\":%d,\"x\":%d,\"y\":%d,", &start.number, &start.x, &start.y) != 3)
            return {};
        starts.push_back(start);
        // The start's object ends at its own closing brace: the share by land nests one inside it.
        int depth = 0;
        for (; at < line.size(); ++at) {
            depth += line[at] == '{' ? 1 : line[at] == '}' ? -1 : 0;
            if (depth == 0)
                break;
        }
        if (at == line.size())
            return {};
        at += line.compare(at + 1, 1, ",") == 0 ? 2 : 1;
    }
    return starts;
}

} // namespace testing_support
