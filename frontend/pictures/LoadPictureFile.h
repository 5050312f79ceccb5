// Loading a picture file of any supported format into the front-end's picture record.
#ifndef VP_PICTURES_LOADPICTUREFILE_H
#define VP_PICTURES_LOADPICTUREFILE_H

#include "frontend/pictures/PictureRecord.h"

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// Recognises the format of the file (BMP, JPEG, GIF, PNG, PSD, TGA, TIFF, PCX, LBM, then VGA/VGR by its
// name) and decodes it into the record. A file that cannot be opened, that no check recognises or that
// its decoder cannot read leaves the record as it was. pictureBox is the parent of the loader's dialogs.
void LoadPictureFile(const QString &fileName, PictureRecord &record, QWidget *pictureBox = nullptr);

// The dialogs the loader may show: a message box, and the choice of a palette file for a VGA picture
// without one (an empty answer means cancelled). Tests replace them; the defaults are Qt's own.
struct PictureDialogs {
    std::function<void(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)>
        message;
    std::function<QString(QWidget *parent)> choosePalette;
};
PictureDialogs &pictureDialogs();

#endif
