/*
 * Wraps a decoded picture record in a QImage and paints it unscaled at the origin of a painter or
 * paint device. PictureImage answers a null image for a record it cannot show, and DrawPicture
 * then paints nothing.
 */
#include "frontend/pictures/DrawPicture.h"

#include <QPainter>

QImage PictureImage(const PictureRecord &record) {
    if (record.Width <= 0 || record.Height <= 0 || (record.BitsPerPixel != 8 && record.BitsPerPixel != 24))
        return {};
    const int32_t stride = BytesPerLine(record.Width, record.BitsPerPixel);
    // The image reads stride times Height bytes straight from Data, so a shorter buffer must be
    // refused here.
    if (record.Data.size() < std::size_t(stride) * std::size_t(record.Height))
        return {};
    // The image borrows the record's pixels, stored blue first; the record must outlive it.
    if (record.BitsPerPixel == 24)
        return QImage(record.Data.data(), record.Width, record.Height, stride, QImage::Format_BGR888);
    QImage image(record.Data.data(), record.Width, record.Height, stride, QImage::Format_Indexed8);
    // All 256 indices get a colour, so those beyond a short palette are drawn black.
    QList<QRgb> colours(256, qRgb(0, 0, 0));
    for (std::size_t i = 0; i < 256 && i < record.Palette.size(); ++i)
        colours[qsizetype(i)] = 0xFF000000u | record.Palette[i];
    image.setColorTable(colours);
    return image;
}

void DrawPicture(QPainter &painter, const PictureRecord &record) {
    const QImage image = PictureImage(record);
    if (!image.isNull())
        painter.drawImage(0, 0, image);
}

void DrawPicture(QPaintDevice &target, const PictureRecord &record) {
    QPainter painter(&target);
    DrawPicture(painter, record);
}
