// The gallery page's land columns and filters: the cells the page is written with, and what its own script
// makes of them in a real browser (headless Chromium) from disk.
#include "gallerypage/GalleryPage.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <filesystem>

using namespace prospectra;

namespace {

std::vector<GallerySurvey> surveys() {
    GallerySurvey metal{"Reclaimable Metal", {255, 0, 0}, "feature", "features", "metal"};
    GallerySurvey patches{"Metal Patches", {255, 255, 0}, "patch", "patches", "metal"};
    patches.landColumns = true;
    return {metal, patches};
}

GalleryEntry entry(int index, const char *name, std::optional<double> water, std::vector<int> counts,
                   std::optional<int64_t> spots, std::optional<double> fairness, int fairnessPlayers) {
    GalleryEntry map;
    map.index = index;
    map.name = name;
    map.pictureSize = {64, 64};
    GalleryFigures patches{12, 1200, 0.5};
    patches.spots = spots;
    patches.fairnessByLand = fairness;
    patches.fairnessPlayers = fairnessPlayers;
    map.figures = {GalleryFigures{3, 90, std::nullopt}, patches};
    map.startPositions = 4;
    map.waterShare = water;
    map.playerCounts = counts;
    return map;
}

// A dry map for two and four, a sea map for two, a map of a fifth water listing no counts, and one whose
// land figures are unknown (stored before they were figured).
std::vector<GalleryEntry> maps() {
    return {entry(0, "Dry", 0.0, {2, 4}, 9, 0.8, 2), entry(1, "Sea", 62.5, {2}, 4, 0.25, 2),
            entry(2, "Lakes", 20.0, {}, 7, 0.6, 0), entry(3, "Old", std::nullopt, {}, std::nullopt, std::nullopt, 0)};
}

struct Table {
    QStringList headings;
    QList<QStringList> texts;  // per row, its cells' text
    QList<QStringList> values; // per row, its cells' data-value
    QStringList players;       // per row, its data-players
    QStringList offered;       // the player counts the filter offers
    bool wellFormed = false;
};

Table tableOf(const std::string &html) {
    Table table;
    QXmlStreamReader xml(QByteArray::fromStdString(html));
    QString *text = nullptr;
    bool inSelect = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes attributes = xml.attributes();
            if (xml.name() == QLatin1String("th")) {
                table.headings << QString();
                text = &table.headings.last();
            } else if (xml.name() == QLatin1String("tr") && attributes.hasAttribute(QLatin1String("data-map"))) {
                table.texts.append(QStringList());
                table.values.append(QStringList());
                table.players << attributes.value(QLatin1String("data-players")).toString();
            } else if (xml.name() == QLatin1String("td")) {
                table.values.last() << attributes.value(QLatin1String("data-value")).toString();
                table.texts.last() << QString();
                text = &table.texts.last().last();
            } else if (xml.name() == QLatin1String("select")) {
                inSelect = attributes.value(QLatin1String("id")) == QLatin1String("players");
            } else if (xml.name() == QLatin1String("option") && inSelect) {
                table.offered << attributes.value(QLatin1String("value")).toString();
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("th") || xml.name() == QLatin1String("td"))
                text = nullptr;
            if (xml.name() == QLatin1String("select"))
                inSelect = false;
        } else if (xml.isCharacters() && text) {
            *text += xml.text();
        }
    }
    table.wellFormed = !xml.hasError();
    return table;
}

// The columns that came before the land keep their places, so that a link sorted by one (#sort=N) still
// sorts by it; the land's columns follow, for the surveys that ask for them.
TEST(GalleryPage, LandColumnsComeLastWithTheirFigures) {
    const Table withLand = tableOf(GalleryPage(4, surveys(), maps()));
    ASSERT_TRUE(withLand.wellFormed);
    std::vector<GallerySurvey> plain = surveys();
    plain[1].landColumns = false;
    const Table without = tableOf(GalleryPage(4, plain, maps()));
    ASSERT_EQ(withLand.headings.size(), without.headings.size() + 3);
    EXPECT_EQ(withLand.headings.mid(0, without.headings.size()), without.headings);
    const qsizetype water = without.headings.size();
    EXPECT_EQ(withLand.headings.mid(water),
              (QStringList{"Water", "Metal Patches spots", "Metal Patches fairness by land"}));

    struct Expected {
        QStringList texts, values;
    };
    const Expected expected[] = {
        {{"0.0 %", "9", "0.800 (2 players)"}, {"0", "9", "0.8"}},
        {{"62.5 %", "4", "0.250 (2 players)"}, {"62.5", "4", "0.25"}},
        {{"20.0 %", "7", "0.600"}, {"20", "7", "0.6"}},
        {{"-", "-", "-"}, {"", "", ""}},
    };
    ASSERT_EQ(withLand.texts.size(), 4);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(withLand.texts[row].mid(water), expected[row].texts);
        EXPECT_EQ(withLand.values[row].mid(water), expected[row].values);
        EXPECT_EQ(withLand.texts[row].mid(0, water), without.texts[row]);
    }
    EXPECT_EQ(withLand.players, (QStringList{"2 4", "2", "", ""}));
    EXPECT_EQ(withLand.offered, (QStringList{"", "2", "4"}));
    // A page without a survey's land (the front-end's export) has neither its columns nor its filters.
    EXPECT_EQ(without.players, QStringList(4, QString()));
    EXPECT_TRUE(without.offered.isEmpty());
}

// The visible rows' data-map numbers, top to bottom, once the script has run on the page opened with the
// fragment; empty when the browser gave no page.
QString shownRows(const std::filesystem::path &page, const QString &fragment, const std::filesystem::path &profile) {
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    QProcess browser;
    browser.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu",
                             "--user-data-dir=" + QString::fromStdString(profile.string()), "--dump-dom",
                             "file://" + QString::fromStdString(page.string()) + fragment});
    if (!browser.waitForFinished(120000))
        return QStringLiteral("(no answer)");
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    if (!dom.contains(QStringLiteral("data-ready=\"yes\"")))
        return QStringLiteral("(not ready)");
    QStringList rows;
    static const QRegularExpression row(QStringLiteral("<tr data-map=\"([0-9]+)\"[^>]*>"));
    for (const QRegularExpressionMatch &match : row.globalMatch(dom))
        if (!match.captured(0).contains(QStringLiteral(" hidden")))
            rows << match.captured(1);
    return rows.join(' ');
}

TEST(GalleryPage, FiltersAndSortsInABrowser) {
    if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
        FAIL() << "chromium is missing: scripts/deps installs it";
    TempDir folder;
    const std::filesystem::path page = folder.path() / "index.html";
    QFile file(QString::fromStdString(page.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(GalleryPage(4, surveys(), maps())));
    file.close();
    // Columns: picture, map, two surveys, start positions, two fairness, five facts; then water (12),
    // spots (13) and fairness by land (14).
    const std::pair<const char *, const char *> cases[] = {
        {"", "0 1 2 3"},
        {"#sort=1", "0 2 3 1"},
        {"#sort=12", "0 2 1 3"},
        {"#sort=12-down", "1 2 0 3"},
        {"#sort=13-down", "0 2 1 3"},
        {"#sort=14", "1 2 0 3"},
        {"#players=2", "0 1"},
        {"#players=4", "0"},
        {"#players=3", "0 1 2 3"}, // no map lists 3: the filter offers no such choice
        {"#water=none", "0"},
        {"#water=some", "1 2"},
        {"#water=much", "1"},
        {"#fairness=0.6", "0 2"},
        {"#fairness=0.9", ""},
        {"#sort=12-down,players=2", "1 0"},
        {"#water=some,fairness=0.5", "2"},
    };
    for (const auto &[fragment, order] : cases)
        EXPECT_EQ(shownRows(page, QString::fromUtf8(fragment), folder.path() / "profile"), QString::fromUtf8(order))
            << fragment;
}

} // namespace
