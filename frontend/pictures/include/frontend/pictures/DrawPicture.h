// Drawing the picture record 1:1 at (0, 0) of a paint target.
#ifndef VP_PICTURES_DRAWPICTURE_H
#define VP_PICTURES_DRAWPICTURE_H

#include "frontend/pictures/PictureRecord.h"

#include <QImage>

class QPainter;
class QPaintDevice;

// The record as an image (BGR888, or Indexed8 with its palette) sharing the record's Data: valid only
// while the record lives unchanged. A null image when the record is empty or inconsistent.
QImage PictureImage(const PictureRecord &record);

// Draws the record at its own size at (0, 0); an empty record draws nothing.
void DrawPicture(QPainter &painter, const PictureRecord &record);
void DrawPicture(QPaintDevice &target, const PictureRecord &record);

#endif
