#pragma once
// "Export gallery…" without its dialogs: the stored surveys of the listed maps into a gallery folder.
#include "frontend/export/Gallery.h"

#include <QString>
#include <QStringList>

// Every listed map with a stored survey, once however often it is listed, in list order; the pictures
// as the viewer shows them, with the start rings when withStartPositions.
QList<GalleryMap> StoredGalleryMaps(const QStringList &listedMaps, const QStringList &searchRoots,
                                    bool withStartPositions);
