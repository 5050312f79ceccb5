/*
 * Hands out one settings object and one filter, each built on first call and reset in place.
 */
#include "console/Settings.h"

RunSettings &runSettings() {
    static RunSettings settings;
    return settings;
}

FeatureFilter &featureFilter() {
    static FeatureFilter filter;
    return filter;
}

void resetRunSettings() {
    runSettings() = RunSettings{};
    featureFilter() = FeatureFilter{};
}
