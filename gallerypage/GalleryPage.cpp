#include "gallerypage/GalleryPage.h"

#include "base/ReplacingFile.h"
#include "gallerypage/PageFiles.h"
#include "maps/MapFactTable.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <string_view>

namespace prospectra {

namespace {

// The page's style and script (page.css, page.js) hold neither "<" nor "&", and sit in comment-guarded
// character data, so that the page also reads as well-formed XML (the tests parse it so).
constexpr bool fitsCharacterData(std::string_view text) {
    return text.find_first_of("<&") == std::string_view::npos;
}
static_assert(fitsCharacterData(prospectra::kPageStyle) && fitsCharacterData(prospectra::kPageScript),
              "the page's style and script hold neither < nor &");

QString pageText(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

constexpr int kThumbnailSide = 160;
constexpr int kLongestNamePart = 40;
// Qt's PNG quality 80 is zlib's fastest level: a fifth less processor time for a whole batch than the
// default level, for PNG files a fifth larger; these are previews, written by the thousand.
constexpr int kPngQuality = 80;

// Plain letters, digits and "-" as they are; every run of other characters one "_".
QString fileNamePart(const QString &mapName) {
    QString part;
    for (const QChar c : mapName.left(kLongestNamePart)) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
        if (plain)
            part += c;
        else if (!part.endsWith(QLatin1Char('_')))
            part += QLatin1Char('_');
    }
    return part;
}

QString numbered(int index, int count, const QString &mapName, const char *ending) {
    const int digits = std::max(2, int(QString::number(count).size()));
    return QStringLiteral("%1").arg(index + 1, digits, 10, QLatin1Char('0')) + QLatin1Char('-') +
           fileNamePart(mapName) + QLatin1String(ending);
}

// Pictures larger than a thumbnail shrink to fit one; smaller ones stay as they are.
QSize thumbnailSize(const QSize &picture) {
    if (picture.width() <= kThumbnailSide && picture.height() <= kThumbnailSide)
        return picture;
    return picture.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio);
}

QString escaped(const QString &text) {
    return text.toHtmlEscaped();
}

// A figure cell: the survey's total as its sort value, its figures in words as its text.
QString figureCell(const GallerySurvey &survey, const std::optional<GalleryFigures> &figures) {
    if (!figures)
        return QStringLiteral("<td class=\"figure\" data-value=\"\">-</td>");
    return QStringLiteral("<td class=\"figure\" data-value=\"%1\">%2</td>")
        .arg(QString::number(figures->total), escaped(GalleryFiguresText(survey, *figures)));
}

// A fact as the .ota writes it: well-formed UTF-8 as it is, any other byte as its Latin-1 character (the
// game's own texts are 8-bit Windows text). Control characters become blanks: the page must stay
// well-formed whatever a map's author typed.
QString factText(const std::string &bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes));
    if (utf8.hasError())
        text = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return text.trimmed();
}

std::optional<double> numberIn(const QString &text) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

// Every whole number in the text, in order: "2, 4, 10" and "32 x 23" hold several.
QList<double> numbersIn(const QString &text) {
    QList<double> numbers;
    static const QRegularExpression kNumber(QStringLiteral("[0-9]+(\\.[0-9]+)?"));
    for (QRegularExpressionMatchIterator it = kNumber.globalMatch(text); it.hasNext();)
        numbers.append(it.next().captured(0).toDouble());
    return numbers;
}

// A numeric cell: value sorts it (empty for none, which sorts last), text shows it ("-" for a missing fact).
QString numberCell(const std::optional<double> &value, const QString &text) {
    return QStringLiteral("<td class=\"figure\" data-value=\"%1\">%2</td>")
        .arg(value ? QString::number(*value) : QString(), text.isEmpty() ? QStringLiteral("-") : escaped(text));
}

// A fact that is one number: tidal strength, gravity.
QString plainFactCell(const std::optional<std::string> &fact) {
    if (!fact)
        return numberCell(std::nullopt, {});
    const QString text = factText(*fact);
    return numberCell(numberIn(text), text);
}

// The player counts a map is made for ("2, 4, 10"); it sorts by the most players it takes.
QString largestNumberCell(const std::optional<std::string> &fact) {
    if (!fact)
        return numberCell(std::nullopt, {});
    const QString text = factText(*fact);
    const QList<double> counts = numbersIn(text);
    return numberCell(counts.isEmpty() ? std::nullopt : std::optional<double>(*std::max_element(counts.begin(), counts.end())),
                      text);
}

// The size as its author gives it ("32 x 23"); it sorts by the area.
QString areaCell(const std::optional<std::string> &fact) {
    if (!fact)
        return numberCell(std::nullopt, {});
    const QString text = factText(*fact);
    const QList<double> sides = numbersIn(text);
    return numberCell(sides.size() == 2 ? std::optional<double>(sides[0] * sides[1]) : std::nullopt, text);
}

// The wind's range; it sorts by the middle of the range. A missing end is shown as missing.
QString rangeCell(const std::optional<std::string> &lowest, const std::optional<std::string> &highest) {
    if (!lowest && !highest)
        return numberCell(std::nullopt, {});
    const QString low = lowest ? factText(*lowest) : QStringLiteral("?");
    const QString high = highest ? factText(*highest) : QStringLiteral("?");
    const std::optional<double> from = numberIn(low), to = numberIn(high);
    return numberCell(from && to ? std::optional<double>((*from + *to) / 2) : std::nullopt,
                      low + QStringLiteral("\u2013") + high);
}

QString factCell(const MapFactRow &row, const MapFacts &facts) {
    const std::optional<std::string> &fact = facts.*row.field.member;
    switch (row.onPage) {
    case MapFactOnPage::LargestNumber:
        return largestNumberCell(fact);
    case MapFactOnPage::Area:
        return areaCell(fact);
    case MapFactOnPage::RangeMiddle:
        return rangeCell(fact, facts.*row.second.member);
    case MapFactOnPage::None:
    case MapFactOnPage::RowTitle:
    case MapFactOnPage::Number:
        break;
    }
    return plainFactCell(fact);
}

QString caption(const MapFactRow &row) {
    return QString::fromUtf8(row.caption.data(), qsizetype(row.caption.size()));
}

QString fairnessCell(const std::optional<GalleryFigures> &figures) {
    if (!figures || !figures->fairness)
        return numberCell(std::nullopt, {});
    return numberCell(figures->fairness, QString::number(*figures->fairness, 'f', 3));
}

QString spotsCell(const std::optional<GalleryFigures> &figures) {
    if (!figures || !figures->spots)
        return numberCell(std::nullopt, {});
    return numberCell(double(*figures->spots), QString::number(*figures->spots));
}

QString landFairnessCell(const std::optional<GalleryFigures> &figures) {
    if (!figures || !figures->fairnessByLand)
        return numberCell(std::nullopt, {});
    QString text = QString::number(*figures->fairnessByLand, 'f', 3);
    if (figures->fairnessPlayers > 0)
        text += QStringLiteral(" (%1 players)").arg(figures->fairnessPlayers);
    return numberCell(figures->fairnessByLand, text);
}

QString waterCell(const std::optional<double> &share) {
    return numberCell(share, share ? QString::number(*share, 'f', 1) + QStringLiteral(" %") : QString());
}

QString playerCountsText(const QList<int> &counts) {
    QStringList words;
    for (const int count : counts)
        words << QString::number(count);
    return words.join(QLatin1Char(' '));
}

// The filters over the table; the script applies them. The player counts offered are those some map lists.
QString filterForm(const QList<GalleryEntry> &entries) {
    QList<int> counts;
    for (const GalleryEntry &map : entries)
        for (const int count : map.playerCounts)
            if (!counts.contains(count))
                counts.append(count);
    std::sort(counts.begin(), counts.end());
    QString players = QStringLiteral("<option value=\"\">any</option>");
    for (const int count : counts)
        players += QStringLiteral("<option value=\"%1\">%1</option>").arg(count);
    return QStringLiteral("<form id=\"filters\"><label>Players <select id=\"players\">%1</select></label> "
                          "<label>Water <select id=\"water\"><option value=\"\">any</option>"
                          "<option value=\"none\">none</option><option value=\"some\">some</option>"
                          "<option value=\"much\">a quarter or more</option></select></label> "
                          "<label>Fairness by land at least <input id=\"fairness\" type=\"number\" min=\"0\" "
                          "max=\"1\" step=\"0.05\"/></label></form>\n")
        .arg(players);
}

// Through the project's one writer of whole files: a stopped run leaves the old file or the new one,
// never a part, and no flush to the disk per file (a batch writes thousands; its outputs can be made again).
bool writeWhole(const QString &path, const QByteArray &bytes) {
    prospectra::ReplacingFile file(QFile::encodeName(path).toStdString());
    return file.isOpen() && file.append(bytes.constData(), size_t(bytes.size())) && file.commit();
}

bool writeImage(const QImage &image, const QString &path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG", kPngQuality) && writeWhole(path, bytes);
}

}  // namespace

QString GalleryPictureName(int index, int count, const QString &mapName) {
    return numbered(index, count, mapName, ".png");
}

QString GalleryThumbnailName(int index, int count, const QString &mapName) {
    return numbered(index, count, mapName, "-small.png");
}

QString GalleryFiguresText(const GallerySurvey &survey, const GalleryFigures &figures) {
    QString text = QString::number(figures.cells) + QLatin1Char(' ') +
                   (figures.cells == 1 ? survey.cellOne : survey.cellMany);
    // Without a report every cell weighs 1: the total says nothing the count has not said.
    if (!survey.report.isEmpty())
        text += QStringLiteral(", ") + QString::number(figures.total) + QLatin1Char(' ') + survey.report;
    return text;
}

bool WriteGalleryPictures(const QString &folder, int index, int count, const QString &mapName,
                          const QImage &picture) {
    const QDir dir(folder);
    const QImage thumbnail =
        picture.scaled(thumbnailSize(picture.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return writeImage(picture, dir.filePath(GalleryPictureName(index, count, mapName))) &&
           writeImage(thumbnail, dir.filePath(GalleryThumbnailName(index, count, mapName)));
}

QByteArray GalleryPage(int count, const QList<GallerySurvey> &surveys, const QList<GalleryEntry> &entries) {
    const MapFactRow *titling = mapFactTitlingPageRows();
    // The land's columns and filters only on a page that has the land: one written without it (the
    // front-end's export) stays as it was.
    const bool land = std::any_of(surveys.begin(), surveys.end(), [](const GallerySurvey &s) { return s.landColumns; });
    QString rows;
    for (int i = 0; i < entries.size(); ++i) {
        const GalleryEntry &map = entries[i];
        const QSize thumbnail = thumbnailSize(map.pictureSize);
        rows += QStringLiteral("<tr data-map=\"%1\"").arg(i);
        if (land)
            rows += QStringLiteral(" data-players=\"%1\"").arg(playerCountsText(map.playerCounts));
        if (titling && map.facts.*titling->field.member)
            rows += QStringLiteral(" title=\"%1\"").arg(escaped(factText(*(map.facts.*titling->field.member))));
        rows += QLatin1Char('>');
        rows += QStringLiteral("<td data-value=\"%1\"><a href=\"%2\"><img src=\"%3\" alt=\"%1\" width=\"%4\" "
                               "height=\"%5\"/></a></td>")
                    .arg(escaped(map.name), GalleryPictureName(map.index, count, map.name),
                         GalleryThumbnailName(map.index, count, map.name), QString::number(thumbnail.width()),
                         QString::number(thumbnail.height()));
        rows += QStringLiteral("<td>%1</td>").arg(escaped(map.name));
        for (int s = 0; s < surveys.size(); ++s)
            rows += figureCell(surveys[s], s < map.figures.size() ? map.figures[s] : std::nullopt);
        rows += QStringLiteral("<td class=\"figure\" data-value=\"%1\">%1</td>").arg(map.startPositions);
        for (int s = 0; s < surveys.size(); ++s)
            rows += fairnessCell(s < map.figures.size() ? map.figures[s] : std::nullopt);
        for (const MapFactRow *fact : mapFactsInPageOrder())
            rows += factCell(*fact, map.facts);
        if (land)
            rows += waterCell(map.waterShare);
        for (int s = 0; s < surveys.size(); ++s)
            if (surveys[s].landColumns) {
                const std::optional<GalleryFigures> figures = s < map.figures.size() ? map.figures[s] : std::nullopt;
                rows += spotsCell(figures) + landFairnessCell(figures);
            }
        rows += QStringLiteral("</tr>\n");
    }
    QString headings = QStringLiteral("<th>Picture</th><th>Map</th>");
    for (const GallerySurvey &survey : surveys)
        headings += QStringLiteral("<th data-type=\"number\">%1</th>").arg(escaped(survey.name));
    headings += QStringLiteral("<th data-type=\"number\">Start positions</th>");
    // The new columns follow the old ones, so that a link to the page sorted by a column (#sort=N) still
    // sorts by the same one.
    for (const GallerySurvey &survey : surveys)
        headings += QStringLiteral("<th data-type=\"number\" title=\"The smallest start's share of the survey's total "
                                   "divided by the largest: 1 when every start holds the same\">"
                                   "<span class=\"swatch\" style=\"background: %1\"></span>%2 fairness</th>")
                        .arg(survey.colour.name(), escaped(survey.name));
    for (const MapFactRow *fact : mapFactsInPageOrder())
        headings += QStringLiteral("<th data-type=\"number\">%1</th>").arg(escaped(caption(*fact)));
    if (land)
        headings += QStringLiteral("<th data-type=\"number\" data-filter=\"water\" title=\"The share of the map's "
                                   "cells below its sea level\">Water</th>");
    for (const GallerySurvey &survey : surveys) {
        if (!survey.landColumns)
            continue;
        const QString swatch = QStringLiteral("<span class=\"swatch\" style=\"background: %1\"></span>")
                                   .arg(survey.colour.name());
        headings += QStringLiteral("<th data-type=\"number\" title=\"Groups of cells that one extractor's 3 \u00d7 3 "
                                   "footprint could cover\">%1%2 spots</th>")
                        .arg(swatch, escaped(survey.name));
        headings += QStringLiteral("<th data-type=\"number\" data-filter=\"fairness\" title=\"The fairness of the "
                                   "territories that units walking on land reach first, for the fewest players the "
                                   "map is made for\">%1%2 fairness by land</th>")
                        .arg(swatch, escaped(survey.name));
    }

    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                          "<title>Geological survey</title>\n<style>/*<![CDATA[*/\n%1/*]]>*/</style>\n</head>\n"
                          "<body>\n<h1>Geological survey</h1>\n"
                          "<p>%2 maps. Click a heading to sort by it; click it again to reverse.</p>\n%6"
                          "<table id=\"maps\">\n<thead><tr>%3</tr></thead>\n<tbody>\n%4</tbody>\n</table>\n"
                          "<script>//<![CDATA[\n%5//]]></script>\n</body>\n</html>\n")
        .arg(pageText(prospectra::kPageStyle), QString::number(entries.size()), headings, rows,
             pageText(prospectra::kPageScript), land ? filterForm(entries) : QString())
        .toUtf8();
}

bool WriteGalleryPage(const QString &folder, int count, const QList<GallerySurvey> &surveys,
                      const QList<GalleryEntry> &entries) {
    return writeWhole(QDir(folder).filePath(QStringLiteral("index.html")), GalleryPage(count, surveys, entries));
}

} // namespace prospectra
