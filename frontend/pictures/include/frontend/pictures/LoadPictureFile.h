// Loading a picture file of any supported format into the front-end's picture record.
#ifndef VP_PICTURES_LOADPICTUREFILE_H
#define VP_PICTURES_LOADPICTUREFILE_H

#include "frontend/pictures/PictureRecord.h"

#include <QMessageBox>
#include <QString>

#include <functional>

// What the loader asks of its user: a message box, and the choice of a palette file for a VGA picture
// without one (an empty answer means cancelled). The caller shows them; a missing one is skipped (a
// missing palette choice counts as cancelled).
struct PictureDialogs {
    std::function<void(QMessageBox::Icon icon, const QString &title, const QString &text)> message;
    std::function<QString()> choosePalette;
};

// Recognises the format of the file (BMP, JPEG, GIF, PNG, PSD, TGA, TIFF, PCX, LBM, then VGA/VGR by its
// name) and decodes it into the record. A file that cannot be opened, that no check recognises or that
// its decoder cannot read leaves the record as it was.
void LoadPictureFile(const QString &fileName, PictureRecord &record, const PictureDialogs &dialogs = {});

#endif
