/*
 * Lets Qt decode a picture held in memory, then copies the QImage into a record row by row. An
 * image with a colour table can stay at 8 bits if the caller wants that; otherwise it is converted
 * to 24 bits. A separate helper reads the bit count straight from the bytes of a BMP.
 */
#include "frontend/pictures/QtDecoders.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr int kBmpCoreHeaderSize = 12;  // the old OS/2 header keeps its bit count earlier

bool fillIndexed(const QImage &image, PictureRecord &record) {
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8);
    PictureRecord picture;
    if (indexed.isNull() || !ResizePicture(picture, indexed.width(), indexed.height(), 8))
        return false;
    const QList<QRgb> colours = indexed.colorTable();
    // Qt's table may have fewer than 256 colours; the remaining entries stay black. The mask
    // removes the alpha byte, which a record entry keeps at zero.
    for (int i = 0; i < std::min<int>(256, colours.size()); ++i)
        picture.Palette[i] = colours[i] & 0xFFFFFF;
    const int32_t stride = BytesPerLine(picture.Width, 8);
    for (int y = 0; y < picture.Height; ++y)
        std::memcpy(picture.Data.data() + std::size_t(y) * stride, indexed.constScanLine(y), picture.Width);
    record = std::move(picture);
    return true;
}

bool fillTrueColour(const QImage &image, PictureRecord &record) {
    // BGR888 has the same byte order as a 24-bit record, so whole rows can be copied.
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    PictureRecord picture;
    if (bgr.isNull() || !ResizePicture(picture, bgr.width(), bgr.height(), 24))
        return false;
    const int32_t stride = BytesPerLine(picture.Width, 24);
    for (int y = 0; y < picture.Height; ++y)
        std::memcpy(picture.Data.data() + std::size_t(y) * stride, bgr.constScanLine(y),
                    std::size_t(picture.Width) * 3);
    record = std::move(picture);
    return true;
}

}  // namespace

int BmpBitCount(const QByteArray &file) {
    // Gives -1 past the end, which no real byte can equal.
    auto byteAt = [&file](int at) { return at < file.size() ? int(uint8_t(file[at])) : -1; };
    const int headerSize = byteAt(14);
    const int at = headerSize == kBmpCoreHeaderSize ? 24 : 28;
    // If the higher byte is present, so is the lower one before it.
    if (byteAt(at + 1) < 0)
        return 0;
    return byteAt(at) | byteAt(at + 1) << 8;
}

bool DecodeWithQt(const QByteArray &file, const char *format, bool keepIndexed, PictureRecord &record) {
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Qt then goes by the format name passed in, not by its own look at the contents.
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    if (keepIndexed && image.colorCount() > 0)
        return fillIndexed(image, record);
    return fillTrueColour(image, record);
}
