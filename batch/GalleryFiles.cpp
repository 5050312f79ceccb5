/*
 * Writes the files of a picture gallery: a full-size PNG and a thumbnail for a map, and an
 * index.html table that links them. writePictureFiles records the thumbnail's size in the map
 * record and writeGalleryPage prints it, so the pictures must be made before the page. Every file
 * is built in memory first and handed to replaceFile in one piece.
 */
#include "batch/GalleryFiles.h"

// Until the gallery's own code can be linked without the front-end's widgets, the pictures and the page
// are made here with QtGui alone, in the gallery's sizes and names.
#include <QBuffer>
#include <QImage>
#include <QString>

#include <filesystem>

#include "batch/OutputFiles.h"

namespace {

constexpr int kThumbnailSide = 160;

QImage qimageOf(const Image &picture) {
    QImage image(picture.width(), picture.height(), QImage::Format_RGB888);
    for (int32_t y = 0; y < picture.height(); ++y) {
        // Each row is fetched anew because QImage pads rows to a multiple of 4 bytes: 5 pixels
        // fill 15 bytes but take up 16, so one running offset would drift.
        uchar *row = image.scanLine(y);
        for (int32_t x = 0; x < picture.width(); ++x) {
            const Colour *c = picture.pixel(x, y);
            row[3 * x] = uchar(c->red);
            row[3 * x + 1] = uchar(c->green);
            row[3 * x + 2] = uchar(c->blue);
        }
    }
    return image;
}

// The chain stops at the first failure, so replaceFile is reached only when the whole picture has
// been encoded.
bool writePng(const QImage &image, const std::string &path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG") &&
           replaceFile(path, std::string_view(bytes.constData(), size_t(bytes.size())));
}

std::string path(const std::string &folder, const std::string &name) {
    return (std::filesystem::path(folder) / name).string();
}

// The escaping covers double quotes as well, which the attribute values in the page depend on.
QString escaped(const std::string &text) { return QString::fromUtf8(text).toHtmlEscaped(); }

} // namespace

// Encodes a single black pixel into a buffer that is then discarded, so Qt's PNG writer has run
// once before the first real picture. A failure is not reported.
void prepareGalleryFiles() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QImage dot(1, 1, QImage::Format_RGB888);
    dot.fill(Qt::black);
    if (buffer.open(QIODevice::WriteOnly))
        dot.save(&buffer, "PNG");
}

bool writePictureFiles(const Image &picture, const std::string &folder, MapRecord &map) {
    const QImage image = qimageOf(picture);
    QSize small = image.size();
    // Pictures are only ever shrunk: one that fits in 160 x 160 keeps its size, while 640 x 320
    // becomes 160 x 80.
    if (small.width() > kThumbnailSide || small.height() > kThumbnailSide)
        small = small.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio);
    const QImage thumbnail = image.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!writePng(image, path(folder, map.png)) || !writePng(thumbnail, path(folder, map.thumbnail)))
        return false;
    // The size is stored only after both files are written, so a failed call leaves the record as
    // it was.
    map.thumbnailWidth = small.width();
    map.thumbnailHeight = small.height();
    return true;
}

bool writeGalleryPage(const std::string &folder, const std::vector<MapRecord> &maps) {
    QString rows;
    for (const MapRecord &map : maps) {
        if (!map.surveyed())
            continue;
        // Marker %3 stands twice, so the one name fills both the alternative text and the visible
        // cell.
        rows += QStringLiteral("<tr><td><a href=\"%1\"><img src=\"%2\" alt=\"%3\" width=\"%4\" height=\"%5\"/></a></td>"
                               "<td>%3</td>")
                    .arg(escaped(map.png), escaped(map.thumbnail), escaped(map.name))
                    .arg(map.thumbnailWidth)
                    .arg(map.thumbnailHeight);
        // Each survey adds two cells, so the columns line up only if the maps carry the same
        // surveys in the same order.
        for (const SurveyFigures &survey : map.surveys)
            rows += QStringLiteral("<td>%1</td><td>%2</td>").arg(survey.total).arg(escaped(survey.fairness));
        rows += QStringLiteral("<td>%1</td></tr>\n").arg(map.startCount);
    }
    const QString page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                                        "<title>Geological survey</title>\n</head>\n<body>\n"
                                        "<h1>Geological survey</h1>\n<table id=\"maps\">\n<tbody>\n%1</tbody>\n"
                                        "</table>\n</body>\n</html>\n")
                             .arg(rows);
    const QByteArray bytes = page.toUtf8();
    return replaceFile(path(folder, "index.html"), std::string_view(bytes.constData(), size_t(bytes.size())));
}
