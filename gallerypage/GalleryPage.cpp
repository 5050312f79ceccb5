#include "gallerypage/GalleryPage.h"

#include "base/ReplacingFile.h"
#include "base/SystemPath.h"
#include "base/Utf8Text.h"
#include "gallerypage/PageFiles.h"
#include "gallerypage/PageText.h"
#include "maps/MapFactTable.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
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

// The most of a name that goes into its file names, in UTF-16 code units (a letter beyond the basic plane
// counts two): the count the names have always been made with.
constexpr int kLongestNamePart = 40;

// Plain letters, digits and "-" as they are; every run of other characters one "_".
std::string fileNamePart(std::string_view mapName) {
    std::string part;
    int units = 0;
    for (size_t i = 0; i < mapName.size() && units < kLongestNamePart;) {
        const char c = mapName[i];
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        const size_t length = std::max<size_t>(1, utf8SequenceAt(mapName, i));
        units += length == 4 ? 2 : 1;
        i += length;
        if (plain)
            part += c;
        else if (!part.ends_with('_'))
            part += '_';
    }
    return part;
}

std::string numbered(int index, int count, std::string_view mapName, const char *ending) {
    const size_t digits = std::max<size_t>(2, std::to_string(count).size());
    std::string number = std::to_string(index + 1);
    if (number.size() < digits)
        number.insert(0, digits - number.size(), '0');
    return number + "-" + fileNamePart(mapName) + ending;
}

std::string attribute(std::string_view name, std::string_view value) {
    return std::string(" ") + std::string(name) + "=\"" + std::string(value) + "\"";
}

// A figure cell: the survey's total as its sort value, its figures in words as its text.
std::string figureCell(const GallerySurvey &survey, const std::optional<GalleryFigures> &figures) {
    if (!figures)
        return "<td class=\"figure\" data-value=\"\">-</td>";
    return "<td class=\"figure\" data-value=\"" + std::to_string(figures->total) + "\">" +
           HtmlEscaped(GalleryFiguresText(survey, *figures)) + "</td>";
}

// A numeric cell: value sorts it (empty for none, which sorts last), text shows it ("-" for a missing fact).
std::string numberCell(const std::optional<double> &value, const std::string &text) {
    return "<td class=\"figure\" data-value=\"" + (value ? ShortNumber(*value) : std::string()) + "\">" +
           (text.empty() ? std::string("-") : HtmlEscaped(text)) + "</td>";
}

// A fact that is one number: tidal strength, gravity.
std::string plainFactCell(const std::optional<std::string> &fact) {
    if (!fact)
        return numberCell(std::nullopt, {});
    const std::string text = FactText(*fact);
    return numberCell(NumberIn(text), text);
}

// The player counts a map is made for ("2, 4, 10"); it sorts by the most players it takes.
std::string largestNumberCell(const std::optional<std::string> &fact) {
    if (!fact)
        return numberCell(std::nullopt, {});
    const std::string text = FactText(*fact);
    const std::vector<double> counts = NumbersIn(text);
    return numberCell(counts.empty() ? std::nullopt : std::optional<double>(*std::max_element(counts.begin(), counts.end())),
                      text);
}

// The size as its author gives it ("32 x 23"); it sorts by the area.
std::string areaCell(const std::optional<std::string> &fact) {
    if (!fact)
        return numberCell(std::nullopt, {});
    const std::string text = FactText(*fact);
    const std::vector<double> sides = NumbersIn(text);
    return numberCell(sides.size() == 2 ? std::optional<double>(sides[0] * sides[1]) : std::nullopt, text);
}

// The wind's range; it sorts by the middle of the range. A missing end is shown as missing.
std::string rangeCell(const std::optional<std::string> &lowest, const std::optional<std::string> &highest) {
    if (!lowest && !highest)
        return numberCell(std::nullopt, {});
    const std::string low = lowest ? FactText(*lowest) : "?";
    const std::string high = highest ? FactText(*highest) : "?";
    const std::optional<double> from = NumberIn(low), to = NumberIn(high);
    return numberCell(from && to ? std::optional<double>((*from + *to) / 2) : std::nullopt,
                      low + "\u2013" + high);
}

std::string factCell(const MapFactRow &row, const MapFacts &facts) {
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

std::string fairnessCell(const std::optional<GalleryFigures> &figures) {
    if (!figures || !figures->fairness)
        return numberCell(std::nullopt, {});
    return numberCell(figures->fairness, FixedNumber(*figures->fairness, 3));
}

std::string spotsCell(const std::optional<GalleryFigures> &figures) {
    if (!figures || !figures->spots)
        return numberCell(std::nullopt, {});
    return numberCell(double(*figures->spots), std::to_string(*figures->spots));
}

std::string landFairnessCell(const std::optional<GalleryFigures> &figures) {
    if (!figures || !figures->fairnessByLand)
        return numberCell(std::nullopt, {});
    std::string text = FixedNumber(*figures->fairnessByLand, 3);
    if (figures->fairnessPlayers > 0)
        text += " (" + std::to_string(figures->fairnessPlayers) + " players)";
    return numberCell(figures->fairnessByLand, text);
}

std::string waterCell(const std::optional<double> &share) {
    return numberCell(share, share ? FixedNumber(*share, 1) + " %" : std::string());
}

std::string playerCountsText(const std::vector<int> &counts) {
    std::string words;
    for (const int count : counts)
        words += (words.empty() ? "" : " ") + std::to_string(count);
    return words;
}

std::string colourName(const GalleryColour &colour) {
    char name[8];
    std::snprintf(name, sizeof name, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return name;
}

// The filters over the table; the script applies them. The player counts offered are those some map lists.
std::string filterForm(const std::vector<GalleryEntry> &entries) {
    std::vector<int> counts;
    for (const GalleryEntry &map : entries)
        for (const int count : map.playerCounts)
            if (std::find(counts.begin(), counts.end(), count) == counts.end())
                counts.push_back(count);
    std::sort(counts.begin(), counts.end());
    std::string players = "<option value=\"\">any</option>";
    for (const int count : counts)
        players += "<option value=\"" + std::to_string(count) + "\">" + std::to_string(count) + "</option>";
    return "<form id=\"filters\"><label>Players <select id=\"players\">" + players +
           "</select></label> "
           "<label>Water <select id=\"water\"><option value=\"\">any</option>"
           "<option value=\"none\">none</option><option value=\"some\">some</option>"
           "<option value=\"much\">a quarter or more</option></select></label> "
           "<label>Fairness by land at least <input id=\"fairness\" type=\"number\" min=\"0\" "
           "max=\"1\" step=\"0.05\"/></label></form>\n";
}

std::optional<GalleryFigures> figuresOf(const GalleryEntry &map, size_t survey) {
    return survey < map.figures.size() ? map.figures[survey] : std::nullopt;
}

// "2 versions", its copies in its tooltip; styled in place, so that a page without it keeps its bytes.
std::string versionsBadge(const GalleryEntry &map) {
    if (map.versions < 2)
        return {};
    std::string copies;
    for (const std::string &copy : map.copies)
        copies += (copies.empty() ? "" : "&#10;") + HtmlEscaped(copy);
    return " <span class=\"versions\" style=\"font-size:smaller;border:1px solid;border-radius:3px;padding:0 3px\"" +
           attribute("title", copies) + ">" + std::to_string(map.versions) + " versions</span>";
}

std::string notesText(const std::vector<GalleryNote> &notes) {
    std::string text;
    for (const GalleryNote &note : notes) {
        if (note.lines.empty())
            continue;
        text += "<h2>" + HtmlEscaped(note.heading) + "</h2>\n<ul>\n";
        for (const std::string &line : note.lines)
            text += "<li>" + HtmlEscaped(line) + "</li>\n";
        text += "</ul>\n";
    }
    return text;
}

std::string row(int place, const GalleryEntry &map, int count, const std::vector<GallerySurvey> &surveys, bool land) {
    const MapFactRow *titling = mapFactTitlingPageRows();
    const PictureSize thumbnail = ThumbnailSize(map.pictureSize);
    const std::string name = HtmlEscaped(map.name);
    std::string text = "<tr data-map=\"" + std::to_string(place) + "\"";
    if (land)
        text += attribute("data-players", playerCountsText(map.playerCounts));
    if (titling && map.facts.*titling->field.member)
        text += attribute("title", HtmlEscaped(FactText(*(map.facts.*titling->field.member))));
    text += '>';
    text += "<td data-value=\"" + name + "\"><a href=\"" + GalleryPictureName(map.index, count, map.name) +
            "\"><img src=\"" + GalleryThumbnailName(map.index, count, map.name) + "\" alt=\"" + name +
            "\" width=\"" + std::to_string(thumbnail.width) + "\" height=\"" + std::to_string(thumbnail.height) +
            "\"/></a></td>";
    text += "<td>" + name + versionsBadge(map) + "</td>";
    for (size_t s = 0; s < surveys.size(); ++s)
        text += figureCell(surveys[s], figuresOf(map, s));
    const std::string starts = std::to_string(map.startPositions);
    text += "<td class=\"figure\" data-value=\"" + starts + "\">" + starts + "</td>";
    for (size_t s = 0; s < surveys.size(); ++s)
        text += fairnessCell(figuresOf(map, s));
    for (const MapFactRow *fact : mapFactsInPageOrder())
        text += factCell(*fact, map.facts);
    if (land)
        text += waterCell(map.waterShare);
    for (size_t s = 0; s < surveys.size(); ++s)
        if (surveys[s].landColumns)
            text += spotsCell(figuresOf(map, s)) + landFairnessCell(figuresOf(map, s));
    return text + "</tr>\n";
}

std::string headings(const std::vector<GallerySurvey> &surveys, bool land) {
    std::string text = "<th>Picture</th><th>Map</th>";
    for (const GallerySurvey &survey : surveys)
        text += "<th data-type=\"number\">" + HtmlEscaped(survey.name) + "</th>";
    text += "<th data-type=\"number\">Start positions</th>";
    // The new columns follow the old ones, so that a link to the page sorted by a column (#sort=N) still
    // sorts by the same one.
    for (const GallerySurvey &survey : surveys)
        text += "<th data-type=\"number\" title=\"The smallest start's share of the survey's total divided by the "
                "largest: 1 when every start holds the same\"><span class=\"swatch\" style=\"background: " +
                colourName(survey.colour) + "\"></span>" + HtmlEscaped(survey.name) + " fairness</th>";
    for (const MapFactRow *fact : mapFactsInPageOrder())
        text += "<th data-type=\"number\">" + HtmlEscaped(fact->caption) + "</th>";
    if (land)
        text += "<th data-type=\"number\" data-filter=\"water\" title=\"The share of the map's cells below its sea "
                "level\">Water</th>";
    for (const GallerySurvey &survey : surveys) {
        if (!survey.landColumns)
            continue;
        const std::string swatch = "<span class=\"swatch\" style=\"background: " + colourName(survey.colour) +
                                   "\"></span>";
        text += "<th data-type=\"number\" title=\"Groups of cells that one extractor's 3 \u00d7 3 footprint could "
                "cover\">" + swatch + HtmlEscaped(survey.name) + " spots</th>";
        text += "<th data-type=\"number\" data-filter=\"fairness\" title=\"The fairness of the territories that "
                "units walking on land reach first, for the fewest players the map is made for\">" + swatch +
                HtmlEscaped(survey.name) + " fairness by land</th>";
    }
    return text;
}

// Through the project's one writer of whole files: a stopped run leaves the old file or the new one,
// never a part, and no flush to the disk per file (a batch writes thousands; its outputs can be made again).
bool writeWhole(const std::filesystem::path &path, std::string_view bytes) {
    prospectra::ReplacingFile file(prospectra::pathText(path));
    return file.isOpen() && file.append(bytes.data(), bytes.size()) && file.commit();
}

bool writePng(const RgbPicture &picture, const std::filesystem::path &path) {
    const std::optional<std::vector<uint8_t>> png = EncodePng(picture);
    return png && writeWhole(path, std::string_view(reinterpret_cast<const char *>(png->data()), png->size()));
}

} // namespace

std::string GalleryPictureName(int index, int count, std::string_view mapName) {
    return numbered(index, count, mapName, ".png");
}

std::string GalleryThumbnailName(int index, int count, std::string_view mapName) {
    return numbered(index, count, mapName, "-small.png");
}

std::string GalleryFiguresText(const GallerySurvey &survey, const GalleryFigures &figures) {
    std::string text = std::to_string(figures.cells) + ' ' + (figures.cells == 1 ? survey.cellOne : survey.cellMany);
    // Without a report every cell weighs 1: the total says nothing the count has not said.
    if (!survey.report.empty())
        text += ", " + std::to_string(figures.total) + ' ' + survey.report;
    return text;
}

bool WriteGalleryPictures(const std::string &folder, int index, int count, std::string_view mapName,
                          const RgbPicture &picture) {
    const std::filesystem::path dir = prospectra::filePath(folder);
    const RgbPixels thumbnail = Thumbnail(picture);
    return writePng(picture, dir / GalleryPictureName(index, count, mapName)) && !thumbnail.pixels.empty() &&
           writePng(thumbnail.view(), dir / GalleryThumbnailName(index, count, mapName));
}

std::string GalleryPage(int count, const std::vector<GallerySurvey> &surveys,
                        const std::vector<GalleryEntry> &entries, const std::vector<GalleryNote> &notes) {
    // The land's columns and filters only on a page that has the land: one written without it (the
    // front-end's export) stays as it was.
    const bool land = std::any_of(surveys.begin(), surveys.end(), [](const GallerySurvey &s) { return s.landColumns; });
    std::string rows;
    for (size_t i = 0; i < entries.size(); ++i)
        rows += row(int(i), entries[i], count, surveys, land);
    return std::string("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                       "<title>Geological survey</title>\n<style>/*<![CDATA[*/\n") +
           std::string(prospectra::kPageStyle) +
           "/*]]>*/</style>\n</head>\n<body>\n<h1>Geological survey</h1>\n<p>" + std::to_string(entries.size()) +
           " maps. Click a heading to sort by it; click it again to reverse.</p>\n" +
           (land ? filterForm(entries) : std::string()) + "<table id=\"maps\">\n<thead><tr>" +
           headings(surveys, land) + "</tr></thead>\n<tbody>\n" + rows + "</tbody>\n</table>\n" + notesText(notes) + "<script>//<![CDATA[\n" +
           std::string(prospectra::kPageScript) + "//]]></script>\n</body>\n</html>\n";
}

bool WriteGalleryPage(const std::string &folder, int count, const std::vector<GallerySurvey> &surveys,
                      const std::vector<GalleryEntry> &entries) {
    return writeWhole(prospectra::filePath(folder) / "index.html", GalleryPage(count, surveys, entries));
}

} // namespace prospectra
