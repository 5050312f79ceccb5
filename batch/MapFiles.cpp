#include "batch/MapFiles.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "batch/OutputFiles.h"
#include "gallerypage/GalleryPage.h"

namespace prospectra {

namespace {

// Numbers of four digits keep every name as it is until the ten-thousandth map.
constexpr int kNamesCount = 9999;

int namesCount(int highest) { return std::max(kNamesCount, highest); }

// The game's texts are 8-bit Windows text: well-formed UTF-8 is taken as such, anything else as Latin-1,
// as maps.json takes it.
QString textOf(const std::string &bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return utf8.hasError() ? QString::fromLatin1(bytes.data(), qsizetype(bytes.size())) : text;
}

// The map's name as the gallery shows it and makes file names of: without the ".tnt" every map name has.
QString shownName(const std::string &mapName) {
    const size_t dot = mapName.rfind('.');
    return textOf(dot == std::string::npos ? mapName : mapName.substr(0, dot));
}

std::string bytesOf(const QString &text) { return text.toUtf8().toStdString(); }

QImage qimageOf(const Image &picture) {
    QImage image(picture.width(), picture.height(), QImage::Format_RGB888);
    for (int32_t y = 0; y < picture.height(); ++y) {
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

GallerySurvey gallerySurvey(const BatchSurvey &survey) {
    const Colour &c = survey.style.markerColour;
    return {QString::fromStdString(survey.label), QColor(int(c.red), int(c.green), int(c.blue)),
            QString::fromStdString(survey.cellOne), QString::fromStdString(survey.cellMany),
            QString::fromStdString(survey.filter.report), survey.landColumns};
}

QJsonObject jsonObject(const std::string &text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

std::optional<double> numberOf(const QJsonValue &value) {
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

// What the page shows of the land from a survey's totals line: its spots, and its fairness by land for the
// fewest players the map lists (of all starts when it lists none). A line written before the land was
// figured has neither.
void addLandFigures(GalleryFigures &figures, const QJsonObject &totals) {
    if (const QJsonValue spots = totals.value(QStringLiteral("spots")); spots.isArray())
        figures.spots = spots.toArray().size();
    const QJsonArray players = totals.value(QStringLiteral("players")).toArray();
    if (players.isEmpty()) {
        figures.fairnessByLand = numberOf(totals.value(QStringLiteral("fairnessByLand")));
        return;
    }
    const QJsonObject fewest = players.first().toObject();
    figures.fairnessByLand = numberOf(fewest.value(QStringLiteral("fairnessByLand")));
    figures.fairnessPlayers = fewest.value(QStringLiteral("count")).toInt();
}

QList<int> playerCountsOf(const QJsonObject &totals) {
    QList<int> counts;
    for (const QJsonValue &count : totals.value(QStringLiteral("players")).toArray())
        counts.append(count.toObject().value(QStringLiteral("count")).toInt());
    return counts;
}

GalleryEntry galleryEntry(const MapRecord &map) {
    GalleryEntry entry;
    entry.index = map.number - 1;
    entry.name = shownName(map.name);
    entry.pictureSize = QSize(map.width, map.height);
    for (const SurveyFigures &survey : map.surveys) {
        GalleryFigures figures{survey.cells, survey.total, std::nullopt};
        if (!survey.fairness.empty())
            figures.fairness = std::strtod(survey.fairness.c_str(), nullptr);
        const QJsonObject totals = jsonObject(survey.totalsJson);
        addLandFigures(figures, totals);
        // Every survey of a map lists the same player counts: they come from the map's facts.
        if (entry.figures.isEmpty())
            entry.playerCounts = playerCountsOf(totals);
        entry.figures.push_back(figures);
    }
    entry.facts = map.facts;
    entry.startPositions = map.startCount;
    entry.waterShare = numberOf(jsonObject(map.terrainJson).value(QStringLiteral("waterShare")));
    return entry;
}

} // namespace

void setMapFileNames(MapRecord &map, int highest) {
    const QString png = GalleryPictureName(map.number - 1, namesCount(highest), shownName(map.name));
    map.png = bytesOf(png);
    map.thumbnail = bytesOf(GalleryThumbnailName(map.number - 1, namesCount(highest), shownName(map.name)));
    map.tga = bytesOf(png.chopped(4)) + ".tga";
}

void preparePictureFiles() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QImage dot(1, 1, QImage::Format_RGB888);
    dot.fill(Qt::black);
    if (buffer.open(QIODevice::WriteOnly))
        dot.save(&buffer, "PNG");
}

bool writePictureFiles(const Image &picture, const std::string &folder, const MapRecord &map, int highest) {
    return WriteGalleryPictures(QString::fromStdString(folder), map.number - 1, namesCount(highest),
                                shownName(map.name), qimageOf(picture));
}

bool writeGalleryPage(const std::string &folder, const std::vector<MapRecord> &maps, int highest,
                      const std::vector<BatchSurvey> &surveys) {
    QList<GallerySurvey> columns;
    for (const BatchSurvey &survey : surveys)
        columns.push_back(gallerySurvey(survey));
    QList<GalleryEntry> entries;
    for (const MapRecord &map : maps)
        if (map.surveyed())
            entries.push_back(galleryEntry(map));
    const QByteArray page = GalleryPage(namesCount(highest), columns, entries);
    return replaceFile((std::filesystem::path(folder) / "index.html").string(),
                       std::string_view(page.constData(), size_t(page.size())));
}

} // namespace prospectra
