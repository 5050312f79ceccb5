// BMP, JPEG, GIF, PNG and TIFF pictures, decoded by Qt's image readers into the picture record.
#ifndef VP_PICTURES_QTDECODERS_H
#define VP_PICTURES_QTDECODERS_H

#include "frontend/pictures/PictureRecord.h"

#include <QByteArray>

// The colour depth a BMP file declares in its information header (0 when the header is cut short).
int BmpBitCount(const QByteArray &file);

// Decodes with Qt's reader for format ("bmp", "jpeg", "gif", "png", "tiff"). Indexed pictures become
// 8-bit records when keepIndexed is set; everything else becomes 24-bit. False, with the record untouched,
// when Qt cannot read the file.
bool DecodeWithQt(const QByteArray &file, const char *format, bool keepIndexed, PictureRecord &record);

#endif
