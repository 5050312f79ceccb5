#pragma once
// The console program's run proper: from the feature catalogue to the written picture.
#include <string>

#include "gamefiles/HPI.h"
#include "imaging/Image.h"
#include "imaging/KernelFactory.h"
#include "imaging/ProfileId.h"
#include "maps/TNTFile.h"
#include "tdf/FeatureDatabase.h"

// The objects that live from program start to program end (the run settings and the filter aside).
struct ProcessObjects {
    HPI &hpi;
    FeatureDatabase &database;
    KernelFactory &kernels;
    ProfileId &profileId;
};

enum class PassOutcome {
    Written,      // the picture was written
    Declined,     // the overwrite of an existing picture was declined or went unanswered ("Aborted.")
    MapNotOpened, // reported: the map could not be opened
};

// Raises xGeneral (or another standard exception) when an error ends the run; otherwise tells how the run
// ended, having already reported why when no picture was written.
PassOutcome runProfilingPass(ProcessObjects &process);

// The drawing steps of the pass, apart for the tests that hold them against a per-pixel account.
// surveyCells: every cell's terrain grey (fresh pictures only, which are then scaled to alpha) and the
// weight of every matching feature into the markers' value plane.
void surveyCells(TNTFile &map, const FeatureDatabase &database, Image &picture, Image &markers, bool fresh,
                 float alpha);
// The weights turned into grey, the kernel stamped on them, and the markers added at beta onto the picture.
void addMarkers(Image &picture, const Image &markers, const Image &kernel, float beta);

struct PictureLabels {
    bool show = true;
    std::string mapName;
    std::string filter;
    Colour colour;
};
// What follows the survey: the map name's label (fresh pictures only), the markers, the filter label, each
// label on the identifier's next line, and the identifier hidden in the picture. The picture keeps its own
// size, which a continued picture need not share with the map and its markers.
void finishPicture(Image &picture, const Image &markers, const Image &kernel, const PictureLabels &labels,
                   float beta, bool fresh, ProfileId &id);
