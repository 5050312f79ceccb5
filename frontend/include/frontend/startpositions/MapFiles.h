#pragma once
// What the front-end reads of a map besides its picture: its ".ota" and the size its ".tnt" header gives,
// found where the console program finds them when the front-end runs it, so that the rings, territories,
// facts and shares always describe the file the picture's totals were counted with.
#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include "surveycore/SurveyKinds.h"
#include "surveycore/Totals.h"
#include "terrain/MapLand.h"
#include "terrain/MoveClass.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

// The folders the console program searches when the front-end runs it, in its order: the work folder it
// runs in, then the game folder.
QStringList MapSearchRoots(const QString &gameDirectory);

// The map's ".ota" (folder "maps", the map's name with ".ota"), found as the console program finds it:
// in each search root in turn, the loose file, then the file under "maps", then the archives of that root
// by extension (.gp3, .gpf, .ccx, .ufo, .hpi). None when there is none or it cannot be read. An archive
// that cannot be opened is passed over, as the batch does: the console program's survey fails on it, so
// no picture can disagree.
std::optional<QByteArray> ReadMapOta(const QStringList &searchRoots, const QString &mapName);

// The map's ".ota" as ReadMapOta gives it, and the width and height in cells of its ".tnt" header, found
// the same way (none when the header is cut short or gives no positive size). With its land, the map's
// ground and the territories by land of the .ota's starts, as the console program's totals count them
// (none when the map cannot be read whole).
struct MapFiles {
    std::optional<QByteArray> ota;
    std::optional<QSize> cells;
    std::optional<prospectra::MapLand> land;
    // With a movement class: every kind's totals line as the console program writes it with --move-class
    // (see prospectra::totalsLine), so that the shares by land can follow the class; none without a class
    // or a land.
    std::optional<QByteArray> classTotals;
};

// The game's movement classes (gamedata\moveinfo.tdf, found as the console program finds it), in the
// file's order; none without the file or when it is no definition file.
std::vector<prospectra::MoveClass> ReadMoveClasses(const QStringList &searchRoots);

// A movement class with what counting by it needs, as the console program reads it: the features in its
// way (blocking=1) and those each kind of survey counts, from one walk of the game's definitions.
class MoveClassCounting {
public:
    // None when the class is not in the game's file.
    static std::shared_ptr<const MoveClassCounting> Load(const QStringList &searchRoots, const QString &className);

    const prospectra::MoveClass &moveClass() const { return m_moveClass; }
    const prospectra::BlockingFeatures &blocking() const { return m_blocking; }
    const prospectra::FeatureFilter &filter(size_t kind) const { return m_filters[kind]; }
    const prospectra::FeatureDatabase &database(size_t kind) const { return m_databases[kind]; }

private:
    prospectra::MoveClass m_moveClass;
    prospectra::BlockingFeatures m_blocking;
    std::array<prospectra::FeatureFilter, prospectra::kSurveyKindCount> m_filters;
    std::array<prospectra::FeatureDatabase, prospectra::kSurveyKindCount> m_databases;
};

// With `counting`, the land follows its class (its blocking features too) and the kinds' lines are counted
// by it.
MapFiles ReadMapFiles(const QStringList &searchRoots, const QString &mapName,
                      const MoveClassCounting *counting = nullptr);
