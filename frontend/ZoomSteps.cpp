#include "frontend/ZoomSteps.h"

#include <algorithm>
#include <cmath>

namespace {

// Fit to Window and the thirds are not exact in binary; a zoom this close to a step is at the step.
constexpr double Tolerance = 1e-9;

} // namespace

double ZoomInFrom(double zoom)
{
    for (double step : ZoomSteps)
        if (step > zoom + Tolerance)
            return step;
    return LargestZoom;
}

double ZoomOutFrom(double zoom)
{
    for (auto step = ZoomSteps.rbegin(); step != ZoomSteps.rend(); ++step)
        if (*step < zoom - Tolerance)
            return *step;
    return SmallestZoom;
}

double FitZoom(const QSize &cells, const QSize &room)
{
    if (cells.isEmpty() || room.isEmpty())
        return 1;
    const double zoom = std::min(double(room.width()) / cells.width(), double(room.height()) / cells.height());
    return std::clamp(zoom, SmallestZoom, LargestZoom);
}

bool IsWholeZoom(double zoom)
{
    return zoom >= 1 && std::abs(zoom - std::round(zoom)) < Tolerance;
}
