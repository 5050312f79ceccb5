// What the front-end shows of a map's land: the totals line's figures by land, spots and player counts,
// the facts of the ground, the borders of the territories by land and the spots' rings.
#include "frontend/FactsPane.h"
#include "frontend/LegendFrame.h"
#include "frontend/startpositions/SpotRings.h"
#include "frontend/startpositions/Territories.h"
#include "frontend/survey/SurveyTotals.h"

#include "terrain/Ground.h"
#include "terrain/LandReach.h"
#include "terrain/MapLand.h"

#include <QLabel>
#include <QPainter>
#include <QtTest>

#include <vector>

using namespace prospectra;

namespace {

// A line of the console program's --totals with the land: three starts, player counts 2 and 3.
const QByteArray kLandLine =
    R"({"map":"Shore.tnt","key":"indestructible","value":"1","report":"metal","definitions":1,"cells":4,"total":12,)"
    R"("starts":[{"number":1,"x":2,"y":2,"cells":2,"total":6,"spots":1,"nearestSpots":[3.5],"byLand":{"cells":1,"total":3},"island":false},)"
    R"({"number":2,"x":13,"y":2,"cells":2,"total":6,"spots":2,"nearestSpots":[4.5],"byLand":{"cells":2,"total":6},"island":true},)"
    R"({"number":3,"x":3,"y":6,"cells":0,"total":0,"spots":0,"nearestSpots":[4.3],"byLand":null,"island":null}],)"
    R"("fairness":0.000,"spots":[{"x":5.5,"y":2.0,"cells":1,"total":3},{"x":14.0,"y":7.0,"cells":3,"total":9}],)"
    R"("fairnessByLand":0.500,"players":[{"count":2,"fairness":1.000,"fairnessByLand":0.250,"starts":[)"
    R"({"number":1,"cells":2,"total":6,"byLand":{"cells":1,"total":2}},{"number":2,"cells":2,"total":6,"byLand":{"cells":2,"total":8}}]},)"
    R"({"count":3,"fairness":0.000,"fairnessByLand":0.500,"starts":[]}]})";

// A one-row map: 'L' land of height 100, 'W' water of height 10, 'V' void, at sea level 50 unless given.
Ground row(const char *cells, int32_t seaLevel = 50) {
    std::vector<uint8_t> heights;
    std::vector<uint16_t> features;
    for (const char *cell = cells; *cell; ++cell) {
        heights.push_back(*cell == 'W' ? 10 : 100);
        features.push_back(*cell == 'V' ? kVoidFeature : 0);
    }
    return makeGround(int32_t(heights.size()), 1, seaLevel, heights, features);
}

MapLand landOf(Ground ground, std::vector<MapStart> starts) {
    MapLand land;
    land.ground = std::move(ground);
    land.starts = std::move(starts);
    if (land.ground.seaLevelKnown())
        land.reach = reachByLand(land.ground, land.starts);
    return land;
}

} // namespace

class LandTest : public QObject {
    Q_OBJECT
private slots:
    void totalsLineGivesTheLand();
    void olderLineHasNoLand();
    void playerCountChoosesTheShares();
    void sharesBothWays();
    void legendEntryGivesTheSharesBothWays();
    void classFiguresReplaceTheLinesByLand();
    void landFacts_data();
    void landFacts();
    void bordersByLandLeaveNobodysCellsUndrawn();
    void spotRingsKeepTheirSizeAtEveryZoom();
};

void LandTest::totalsLineGivesTheLand()
{
    const std::optional<KindTotals> metal = SurveyTotals::FromLines(kLandLine).Of(SurveyKind::MetalPatches);
    QVERIFY(metal);
    QCOMPARE(metal->starts.size(), 3);
    QCOMPARE(metal->starts[0], (StartTotal{1, 2, 6, LandShare{1, 3}}));
    QCOMPARE(metal->starts[2], (StartTotal{3, 0, 0, std::nullopt}));
    QCOMPARE(metal->fairness, 0.0);
    QCOMPARE(metal->fairnessByLand, 0.5);
    QCOMPARE(metal->spots, (QList<SpotMark>{{QPointF(5.5, 2), 1, 3}, {QPointF(14, 7), 3, 9}}));
    QCOMPARE(metal->players.size(), 2);
    QCOMPARE(metal->players[0].count, 2);
    QCOMPARE(metal->players[0].starts[1], (StartTotal{2, 2, 6, LandShare{2, 8}}));
    QCOMPARE(metal->players[0].fairnessByLand, 0.25);
}

// A line of a console program before the land: the figures it has, none by land.
void LandTest::olderLineHasNoLand()
{
    const std::optional<KindTotals> metal =
        SurveyTotals::FromLines(R"({"key":"indestructible","value":"1","report":"metal","cells":2,"total":2,)"
                                R"("starts":[{"number":1,"cells":2,"total":2}],"fairness":null})")
            .Of(SurveyKind::MetalPatches);
    QVERIFY(metal);
    QCOMPARE(metal->starts, (QList<StartTotal>{{1, 2, 2, std::nullopt}}));
    QVERIFY(metal->spots.isEmpty() && metal->players.isEmpty() && !metal->fairnessByLand);
    QVERIFY(LandShares(metal->starts).isEmpty());
}

void LandTest::playerCountChoosesTheShares()
{
    const SurveyTotals totals = SurveyTotals::FromLines(kLandLine);
    const KindTotals all = *totals.Of(SurveyKind::MetalPatches);
    const KindTotals two = all.forPlayers(2);
    QCOMPARE(two.starts.size(), 2);
    QCOMPARE(two.fairness, 1.0);
    QCOMPARE(two.fairnessByLand, 0.25);
    // The spots are the map's, whatever the count.
    QCOMPARE(two.spots, all.spots);
    // 0 and the number of starts are all starts; a count the line does not give has no shares.
    QCOMPARE(all.forPlayers(0).starts, all.starts);
    QCOMPARE(all.forPlayers(0).fairness, 0.0);
    KindTotals older = all;
    older.players.clear();
    QCOMPARE(older.forPlayers(3).starts, all.starts);
    QCOMPARE(older.forPlayers(3).fairnessByLand, 0.5);
    QVERIFY(older.forPlayers(2).starts.isEmpty() && !older.forPlayers(2).fairness);
    QVERIFY(!older.forPlayers(2).fairnessByLand);
    QCOMPARE(older.forPlayers(2).spots, all.spots);

    QCOMPARE(totals.ForPlayers(2, false).Of(SurveyKind::MetalPatches)->fairness, 1.0);
    QCOMPARE(totals.ForPlayers(2, true).Of(SurveyKind::MetalPatches)->fairness, 0.25);
    QCOMPARE(totals.ForPlayers(0, true).Of(SurveyKind::MetalPatches)->fairness, 0.5);
    QVERIFY(totals.ForPlayers(0, true).FairnessByLand() && !totals.ForPlayers(2, false).FairnessByLand());
    QCOMPARE(LandShares(two.starts), (QList<StartTotal>{{1, 1, 2, LandShare{1, 2}}, {2, 2, 8, LandShare{2, 8}}}));
}

void LandTest::sharesBothWays()
{
    const KindTotals metal = *SurveyTotals::FromLines(kLandLine).Of(SurveyKind::MetalPatches);
    QCOMPARE(SharesBothWays(metal.starts), QStringLiteral("Start 1: 50 % straight line, 33 % by land\n"
                                                          "Start 2: 50 % straight line, 67 % by land\n"
                                                          "Start 3: 0 % straight line, — by land"));
    QCOMPARE(SharesBothWays(metal.forPlayers(2).starts),
             QStringLiteral("Start 1: 50 % straight line, 20 % by land\nStart 2: 50 % straight line, 80 % by land"));
    // Nothing counted: no share to give either way.
    QCOMPARE(SharesBothWays({{1, 0, 0, LandShare{0, 0}}}), QStringLiteral("Start 1: — straight line, — by land"));
}

void LandTest::legendEntryGivesTheSharesBothWays()
{
    LegendFrame legend;
    legend.resize(600, 60);
    const SurveyTotals totals = SurveyTotals::FromLines(kLandLine);
    legend.showTotals(totals.ForPlayers(2, true));
    QLabel *metal = nullptr;
    for (QLabel *label : legend.findChildren<QLabel *>())
        if (label->text().startsWith(KindLabel(SurveyKind::MetalPatches)))
            metal = label;
    QVERIFY(metal);
    QVERIFY2(metal->text().endsWith(QStringLiteral(", fairness by land 0.25")), qPrintable(metal->text()));
    QCOMPARE(metal->toolTip(), SharesBothWays(totals.Of(SurveyKind::MetalPatches)->forPlayers(2).starts));
    // A kind without shares keeps the legend's own tooltip.
    for (QLabel *label : legend.findChildren<QLabel *>())
        if (label != metal)
            QCOMPARE(label->toolTip(), QString());
    legend.show();
    QTest::mouseClick(&legend, Qt::LeftButton, {}, metal->geometry().center());
    QCOMPARE(legend.chosenKind(), SurveyKind::MetalPatches);
}

// A movement class's count of the same map gives the figures by land; the straight-line ones stay the
// survey's, and a figure the class's count cannot match to a start or a player count is none.
void LandTest::classFiguresReplaceTheLinesByLand()
{
    const SurveyTotals stored = SurveyTotals::FromLines(kLandLine);
    const QByteArray counted =
        R"({"key":"indestructible","value":"1","report":"metal","cells":9,"total":99,"starts":[)"
        R"({"number":1,"cells":9,"total":99,"byLand":{"cells":2,"total":5}},{"number":2,"cells":0,"total":0,"byLand":{"cells":0,"total":0}}],)"
        R"("fairness":0.000,"fairnessByLand":0.000,"players":[{"count":2,"fairness":0.000,"fairnessByLand":0.125,"starts":[)"
        R"({"number":1,"cells":0,"total":0,"byLand":{"cells":1,"total":1}},{"number":2,"cells":0,"total":0,"byLand":{"cells":2,"total":8}}]}]})";
    const KindTotals before = *stored.Of(SurveyKind::MetalPatches);
    const KindTotals merged = *stored.WithLandOf(SurveyTotals::FromLines(counted)).Of(SurveyKind::MetalPatches);
    QCOMPARE(merged.starts, (QList<StartTotal>{{1, 2, 6, LandShare{2, 5}}, {2, 2, 6, LandShare{0, 0}}, {3, 0, 0, std::nullopt}}));
    QCOMPARE(merged.cells, before.cells);
    QCOMPARE(merged.fairness, before.fairness);
    QCOMPARE(merged.fairnessByLand, 0.0);
    QCOMPARE(merged.spots, before.spots);
    QCOMPARE(merged.players.size(), 2);
    QCOMPARE(merged.players[0].starts, (QList<StartTotal>{{1, 2, 6, LandShare{1, 1}}, {2, 2, 6, LandShare{2, 8}}}));
    QCOMPARE(merged.players[0].fairness, 1.0);
    QCOMPARE(merged.players[0].fairnessByLand, 0.125);
    QVERIFY(!merged.players[1].fairnessByLand);
    // Counted without this kind: nothing by land is left to show beside the class's territories.
    const KindTotals none = *stored.WithLandOf(SurveyTotals()).Of(SurveyKind::MetalPatches);
    QVERIFY(LandShares(none.starts).isEmpty() && !none.fairnessByLand && !none.players[0].fairnessByLand);
    QVERIFY(!stored.WithLandOf(SurveyTotals::FromLines(counted)).Of(SurveyKind::GeoVents));
}

void LandTest::landFacts_data()
{
    QTest::addColumn<std::optional<MapLand>>("land");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("no ground read") << std::optional<MapLand>()
                                    << QStringList{"Water: —", "Heights: —", "Island starts: —"};
    // Water in one cell of four, void in one; the void cell's height counts for nothing.
    QTest::newRow("shore") << std::optional(landOf(row("LWVL"), {{1, 0, 0}, {2, 3, 0}}))
                           << QStringList{"Water: 25.0 %", "Heights: 10–100", "Island starts: 2"};
    QTest::newRow("one land") << std::optional(landOf(row("LLLL"), {{1, 0, 0}, {2, 3, 0}}))
                              << QStringList{"Water: 0.0 %", "Heights: 100–100", "Island starts: 0"};
    // No sea level the game draws: water and islands are unknown, heights are not.
    QTest::newRow("sea level 300") << std::optional(landOf(row("LWL", 300), {{1, 0, 0}, {2, 2, 0}}))
                                   << QStringList{"Water: —", "Heights: 10–100", "Island starts: —"};
    QTest::newRow("all void") << std::optional(landOf(row("VV"), {}))
                              << QStringList{"Water: 0.0 %", "Heights: —", "Island starts: 0"};
}

void LandTest::landFacts()
{
    QFETCH(std::optional<MapLand>, land);
    QFETCH(QStringList, entries);
    QCOMPARE(LandFactEntries(land ? &*land : nullptr), entries);
}

void LandTest::bordersByLandLeaveNobodysCellsUndrawn()
{
    // Both starts on the left shore: the land across the water is nobody's, and draws no border.
    const MapLand split = landOf(row("LLWLL"), {{1, 0, 0}, {2, 1, 0}});
    QCOMPARE(LandTerritoryBorders(*split.reach), (QList<QLine>{QLine(1, 0, 1, 1)}));
    // A start on each shore: each keeps its own side, and the water between them is no border, where the
    // straight line divides the row halfway, water and all.
    QVERIFY(LandTerritoryBorders(*landOf(row("LLWLL"), {{1, 0, 0}, {2, 4, 0}}).reach).isEmpty());
    QCOMPARE(TerritoryBorders({{1, QPoint(0, 0)}, {2, QPoint(4, 0)}}, QSize(5, 1)), (QList<QLine>{QLine(3, 0, 3, 1)}));
    // One land: the border halfway, as straight line.
    QCOMPARE(LandTerritoryBorders(*landOf(row("LLLL"), {{1, 0, 0}, {2, 3, 0}}).reach),
             (QList<QLine>{QLine(2, 0, 2, 1)}));
}

void LandTest::spotRingsKeepTheirSizeAtEveryZoom()
{
    const SpotMark spot{QPointF(3, 1.5), 2, 10};
    const QRectF near = SpotRingBox(CellMapping{8, QPointF(10, 20)}, spot);
    const QRectF far = SpotRingBox(CellMapping{0.5, QPointF()}, spot);
    QCOMPARE(near.size(), far.size());
    QCOMPARE(near.size(), QSizeF(2 * kSpotRingRadius, 2 * kSpotRingRadius));
    // At the middle of the spot's cells: cell 3's middle is 3.5 cells in.
    QCOMPARE(near.center(), QPointF(10 + 3.5 * 8, 20 + 2 * 8));
    QCOMPARE(far.center(), QPointF(1.75, 1));

    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QPainter painter(&picture);
    PaintSpotRings(painter, CellMapping{4, QPointF()}, {spot});
    painter.end();
    // The ring stands at (14, 8) at this zoom: its edge is drawn, the picture beyond it is left as it is.
    QVERIFY(picture.pixelColor(14 + int(kSpotRingRadius), 8) != QColor(Qt::darkGreen));
    QCOMPARE(picture.pixelColor(14 + int(kSpotRingRadius) + 4, 8), QColor(Qt::darkGreen));
}

QTEST_MAIN(LandTest)
#include "LandTest.moc"
