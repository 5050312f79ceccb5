#pragma once
// The start positions of a map, from the ".ota" file beside its ".tnt" in the game's archives, and the
// numbered rings that mark them on a copy of the shown picture.
#include "frontend/startpositions/OtaStartPositions.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The ".ota" file of the map from the first of the archives whose "Maps" directory lists the map; none
// when that archive has no such file or it cannot be read.
std::optional<QByteArray> ReadMapOta(const QStringList &archives, const QString &mapName);

// A copy of the picture with a numbered ring at each position; the picture itself is left as it is.
QImage DrawStartRings(const QImage &picture, const QList<StartPosition> &positions);
