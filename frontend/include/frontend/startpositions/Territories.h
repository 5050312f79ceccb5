#pragma once
// The borders between the start positions' territories: each cell of the map belongs to its nearest start,
// as the starts' shares of a survey are counted.
#include "frontend/startpositions/StartPositions.h"
#include "frontend/survey/SurveyTotals.h"

#include <QLine>
#include <QList>
#include <QSize>

#include "terrain/LandReach.h"

// The cell edges, in picture coordinates (cell (x, y) spans x to x + 1 and y to y + 1), between
// neighbouring cells of a map of `cells` that belong to different starts; runs along one line joined
// into one segment. None with fewer than two starts.
QList<QLine> TerritoryBorders(const QList<StartPosition> &positions, const QSize &cells);

// The borders of the territories by land, as TerritoryBorders gives them: edges between cells of two
// different starts. A cell of nobody (water, void, or land no start reaches) is left undrawn, so no edge
// runs beside it: such ground is no one's, rather than a territory of its own.
QList<QLine> LandTerritoryBorders(const prospectra::LandReach &reach);

// The borders as lines of a fixed width on the screen, light over dark as the rings are.
void PaintTerritoryBorders(QPainter &painter, const CellMapping &cells, const QList<QLine> &borders);

// The rings' labels with each start's share of a survey, e.g. "3 · 18 %": the start's total out of the
// sum of every start's total, in whole per cent rounded to the nearest (a half up), so that the labels
// may add up to 99 or 101. The number alone for a start the shares do not name, and for all when the
// totals add up to 0.
QStringList ShareLabels(const QList<StartPosition> &positions, const QList<StartTotal> &shares);
