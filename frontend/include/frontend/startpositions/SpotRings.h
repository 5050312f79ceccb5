#pragma once
// The spots of a survey as small numbered rings over the picture, smaller than the start rings so that a
// start among its spots stays the one that stands out.
#include "frontend/PictureOverlay.h"
#include "frontend/survey/SurveyTotals.h"

#include <QList>
#include <QRectF>

// The radius of a spot's ring on the screen, in box pixels, at every zoom.
inline constexpr double kSpotRingRadius = 7;

// The square around the ring of the spot, centred on the middle of the spot's position (its cells' mean).
QRectF SpotRingBox(const CellMapping &cells, const SpotMark &spot);

// A ring per spot, numbered from 1 in the order given.
void PaintSpotRings(QPainter &painter, const CellMapping &cells, const QList<SpotMark> &spots);
