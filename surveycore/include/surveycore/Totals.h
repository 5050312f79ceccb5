#pragma once
// The totals line of --totals: what a run found, as one JSON object on one line, appended to a file that
// several runs may share.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tdf/FeatureFilter.h"
#include "maps/TNTFile.h"
#include "tdf/FeatureDatabase.h"

struct CellTotals {
    // Map cells that hold a matching feature of a weight above 0. A feature of weight 0 (a tree in a
    // survey of metal) gets no marker, and counting it would report features that carry nothing.
    int64_t cells = 0;
    int64_t total = 0; // the sum of the weights of every matching cell, the weights the markers are drawn with
};

// A pass of its own over the map's cells, row by row as the drawing loop goes, so that the drawing loop
// carries no work of the option.
CellTotals countMatchingCells(TNTFile &map, const FeatureDatabase &database);

// A JSON string for 8-bit text. Well-formed UTF-8 is kept; every other byte from 128 up is taken as the
// Latin-1 character of that code (the game's own texts are 8-bit Windows text), written \u00XX. Quotes,
// backslashes and control characters are escaped.
std::string jsonString(std::string_view bytes);

// {"map":…,"key":…,"value":…,"report":…,"definitions":N,"cells":N,"total":N} and a newline.
std::string totalsLine(const std::string &mapName, const FeatureFilter &filter, size_t definitions,
                       const CellTotals &totals);

// Appends the line with one write in append mode, so that lines of runs sharing the file never
// interleave; the file is created when missing. Raises xGeneral (origin: the file name) on failure.
void appendTotalsLine(const std::string &fileName, const std::string &line);
