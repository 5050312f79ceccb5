#pragma once
// The zooms of the picture view: Zoom In and Zoom Out go from step to step; Fit to Window may land
// between steps but never beyond the first or the last.
#include <QSize>

#include <array>

// Box pixels per map cell, smallest first.
inline constexpr std::array<double, 11> ZoomSteps{1.0 / 4, 1.0 / 3, 1.0 / 2, 2.0 / 3, 1, 1.5, 2, 3, 4, 6, 8};
inline constexpr double SmallestZoom = ZoomSteps.front();
inline constexpr double LargestZoom = ZoomSteps.back();

// The first step above the zoom, or the largest; the last step below it, or the smallest.
double ZoomInFrom(double zoom);
double ZoomOutFrom(double zoom);
// The largest zoom at which a picture of the cells fits the room, within the smallest and largest step.
double FitZoom(const QSize &cells, const QSize &room);
// Whether each cell is a square of whole pixels at the zoom.
bool IsWholeZoom(double zoom);
