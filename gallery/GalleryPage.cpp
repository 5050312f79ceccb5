/*
 * Builds a sortable HTML table of surveyed maps and writes it as index.html, along with the PNG
 * picture and thumbnail that each row links to. The pictures and the page are written by separate
 * calls that share no state: both work out the file names from index, count and map name. A caller
 * must therefore give both the same folder and the same three values, or the links miss their
 * files. Everything that reaches the disk goes through a QSaveFile, so a failed write returns
 * false and leaves an earlier file of that name in place.
 */
#include "gallery/GalleryPage.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>

namespace {

constexpr int kThumbnailSide = 160;
// Counted in UTF-16 code units, as QString::left counts them.
constexpr int kLongestNamePart = 40;

// The page's style and script hold neither "<" nor "&", and sit in comment-guarded character data, so
// that the page also reads as well-formed XML (the tests parse it so).
const char *const kStyle = R"(
body { font-family: sans-serif; margin: 1.5em; background: #f4f4f0; color: #222; }
table { border-collapse: collapse; }
th, td { padding: 0.3em 0.8em; border-bottom: 1px solid #ccc; text-align: left; vertical-align: middle; }
th { cursor: pointer; user-select: none; background: #ddd; }
th[aria-sort=ascending]::after { content: " \25B2"; }
th[aria-sort=descending]::after { content: " \25BC"; }
td.figure { text-align: right; white-space: nowrap; }
td img { display: block; image-rendering: pixelated; }
)";

// To keep "<" and "&" out, the loop ends on !== and conditions that would need "and" are nested
// ifs. Columns count from 0, so #sort=2 is the third heading. Text columns compare with numeric
// collation, which puts "Map 2" before "Map 10". The data-ready mark is set last, after any sort
// the link asked for.
const char *const kScript = R"(
(function () {
  var table = document.getElementById('maps');
  var body = table.tBodies[0];
  var headings = table.tHead.rows[0].cells;
  var sortedBy = -1, downwards = false;
  function keyOf(row, column) {
    var cell = row.cells[column];
    return cell.hasAttribute('data-value') ? cell.getAttribute('data-value') : cell.textContent;
  }
  function compare(x, y, numeric) {
    if (!numeric) return x.localeCompare(y, undefined, { sensitivity: 'base', numeric: true });
    return Number(x) - Number(y);
  }
  function sortBy(column, down) {
    var numeric = headings[column].getAttribute('data-type') === 'number';
    var rows = Array.prototype.slice.call(body.rows);
    rows.sort(function (a, b) {
      var x = keyOf(a, column), y = keyOf(b, column);
      // Maps without figures stay at the end, whichever way the column runs.
      if (numeric) {
        if (x === '' || y === '') return (x === '' ? 1 : 0) - (y === '' ? 1 : 0);
      }
      var order = compare(x, y, numeric);
      return down ? -order : order;
    });
    rows.forEach(function (row) { body.appendChild(row); });
    for (var i = 0; i !== headings.length; ++i)
      headings[i].setAttribute('aria-sort', i === column ? (down ? 'descending' : 'ascending') : 'none');
    sortedBy = column;
    downwards = down;
  }
  Array.prototype.forEach.call(headings, function (heading, column) {
    heading.addEventListener('click', function () {
      sortBy(column, sortedBy === column ? !downwards : false);
    });
  });
  // A link may open the page sorted: index.html#sort=2 or #sort=2-down.
  var wanted = /^#sort=([0-9]+)(-down)?$/.exec(window.location.hash);
  if (wanted) {
    if (headings.length > Number(wanted[1])) sortBy(Number(wanted[1]), wanted[2] === '-down');
  }
  table.setAttribute('data-ready', 'yes');
})();
)";

// Plain letters, digits and "-" as they are; every run of other characters one "_".
QString fileNamePart(const QString &mapName) {
    // "Dark & Stormy" gives "Dark_Stormy": the space, "&" and space are one run. Different names
    // can end up with the same part, so only the number in front keeps their files apart.
    QString part;
    for (const QChar c : mapName.left(kLongestNamePart)) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
        // An underscore in the name is not plain either, so it merges with the replaced characters
        // around it.
        if (plain)
            part += c;
        else if (!part.endsWith(QLatin1Char('_')))
            part += QLatin1Char('_');
    }
    return part;
}

QString numbered(int index, int count, const QString &mapName, const char *ending) {
    // The width follows count, not index, so the files of one gallery sort by number: index 6 is
    // "07" of 50 maps but "007" of 120. A different count for the same map can thus change its
    // file name.
    const int digits = std::max(2, int(QString::number(count).size()));
    return QStringLiteral("%1-%2%3")
        .arg(index + 1, digits, 10, QLatin1Char('0'))
        .arg(fileNamePart(mapName), QLatin1String(ending));
}

// Pictures larger than a thumbnail shrink to fit one; smaller ones stay as they are.
QSize thumbnailSize(const QSize &picture) {
    if (picture.width() <= kThumbnailSide && picture.height() <= kThumbnailSide)
        return picture;
    // The longer side becomes 160 and the other follows: 512 x 256 gives 160 x 80.
    return picture.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio);
}

// Double quotes are escaped too, which the attribute values below depend on.
QString escaped(const QString &text) {
    return text.toHtmlEscaped();
}

// A figure cell: the survey's total as its sort value, its figures in words as its text.
QString figureCell(const GallerySurvey &survey, const std::optional<GalleryFigures> &figures) {
    // The script recognises the empty data-value and keeps such rows at the end in both
    // directions.
    if (!figures)
        return QStringLiteral("<td class=\"figure\" data-value=\"\">-</td>");
    // The text goes in last, so a "%1" inside a survey's words is not taken for a placeholder.
    return QStringLiteral("<td class=\"figure\" data-value=\"%1\">%2</td>")
        .arg(figures->total)
        .arg(escaped(GalleryFiguresText(survey, *figures)));
}

bool writeImage(const QImage &image, const QString &path) {
    QSaveFile file(path);
    // Without the commit, QSaveFile discards what was written, so a failed encoding never replaces
    // an existing picture.
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

}  // namespace

QString GalleryPictureName(int index, int count, const QString &mapName) {
    return numbered(index, count, mapName, ".png");
}

QString GalleryThumbnailName(int index, int count, const QString &mapName) {
    return numbered(index, count, mapName, "-small.png");
}

QString GalleryFiguresText(const GallerySurvey &survey, const GalleryFigures &figures) {
    // With 3 cells, a total of 250 and the report "metal", this reads "3", the plural word, then
    // ", 250 metal".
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
    // thumbnailSize has already kept the proportions, so the scaling takes its size exactly; the
    // page computes the same size for the img element.
    const QImage thumbnail =
        picture.scaled(thumbnailSize(picture.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The thumbnail is tried only once the picture is written; if it then fails, the picture stays
    // on disk although the result is false.
    return writeImage(picture, dir.filePath(GalleryPictureName(index, count, mapName))) &&
           writeImage(thumbnail, dir.filePath(GalleryThumbnailName(index, count, mapName)));
}

QByteArray GalleryPage(int count, const QList<GallerySurvey> &surveys, const QList<GalleryEntry> &entries) {
    QString rows;
    for (int i = 0; i < entries.size(); ++i) {
        const GalleryEntry &map = entries[i];
        const QSize thumbnail = thumbnailSize(map.pictureSize);
        // data-map is the row's place in entries, whereas the file names below use map.index; the
        // two may differ.
        rows += QStringLiteral("<tr data-map=\"%1\">").arg(i);
        // The picture cell has no text to sort by, so its data-value carries the map's name.
        rows += QStringLiteral("<td data-value=\"%1\"><a href=\"%2\"><img src=\"%3\" alt=\"%1\" width=\"%4\" "
                               "height=\"%5\"/></a></td>")
                    .arg(escaped(map.name), GalleryPictureName(map.index, count, map.name),
                         GalleryThumbnailName(map.index, count, map.name))
                    .arg(thumbnail.width())
                    .arg(thumbnail.height());
        rows += QStringLiteral("<td>%1</td>").arg(escaped(map.name));
        // Figures match surveys by position. A map with fewer figures than surveys gets "-" cells,
        // which keeps each row as wide as the headings.
        for (int s = 0; s < surveys.size(); ++s)
            rows += figureCell(surveys[s], s < map.figures.size() ? map.figures[s] : std::nullopt);
        rows += QStringLiteral("<td class=\"figure\" data-value=\"%1\">%1</td></tr>\n").arg(map.startPositions);
    }
    // The headings must keep the order of the cells above, since the script finds a cell by its
    // heading's index: survey s is column 2 + s, and start positions follow the last survey.
    QString headings = QStringLiteral("<th>Picture</th><th>Map</th>");
    for (const GallerySurvey &survey : surveys)
        headings += QStringLiteral("<th data-type=\"number\">%1</th>").arg(escaped(survey.name));
    headings += QStringLiteral("<th data-type=\"number\">Start positions</th>");

    // Headings, rows and script are filled in by one arg call, which replaces them in a single
    // pass; in separate calls, a map name containing "%5" would be swapped for the script.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                          "<title>Geological survey</title>\n<style>/*<![CDATA[*/%1/*]]>*/</style>\n</head>\n"
                          "<body>\n<h1>Geological survey</h1>\n"
                          "<p>%2 maps. Click a heading to sort by it; click it again to reverse.</p>\n"
                          "<table id=\"maps\">\n<thead><tr>%3</tr></thead>\n<tbody>\n%4</tbody>\n</table>\n"
                          "<script>//<![CDATA[%5//]]></script>\n</body>\n</html>\n")
        .arg(QLatin1String(kStyle))
        .arg(entries.size())
        .arg(headings, rows, QLatin1String(kScript))
        .toUtf8();
}

bool WriteGalleryPage(const QString &folder, int count, const QList<GallerySurvey> &surveys,
                      const QList<GalleryEntry> &entries) {
    QSaveFile page(QDir(folder).filePath(QStringLiteral("index.html")));
    const QByteArray text = GalleryPage(count, surveys, entries);
    // A short write fails the size comparison, so a cut-off page is never committed over the old
    // one.
    return page.open(QIODevice::WriteOnly) && page.write(text) == text.size() && page.commit();
}
