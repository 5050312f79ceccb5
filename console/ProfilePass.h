#pragma once
// The console program's run proper: from the feature catalogue to the written picture.

// Raises xGeneral (or another standard exception) when an error ends the run. Returns false when the
// run ended without a picture for a reason it has already reported (the map could not be opened).
bool runProfilingPass();
