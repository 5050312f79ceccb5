#pragma once
// The facts of the selected map under the legend: what its ".ota" tells a player and its size in cells.
#include "maps/OtaFile.h"
#include "terrain/MapLand.h"

#include <QFrame>
#include <QSize>
#include <QStringList>

#include <optional>

class QLabel;

// The facts as the pane shows them, each "name: value" in the file's own words, "—" for what the file
// does not say, in the pane's order of the map facts' table (the size with the cells when known).
QStringList FactEntries(const prospectra::MapFacts &facts, const std::optional<QSize> &cells);

// What the map's ground adds, in the pane's order: "Water: 12.5 %", "Heights: 3–200" (lowest to highest)
// and "Island starts: 1", "—" for each figure the ground cannot give (no ground read, a sea level outside
// 0 to 255, or a map all void).
QStringList LandFactEntries(const prospectra::MapLand *land);

class FactsPane : public QFrame {
    Q_OBJECT
public:
    explicit FactsPane(QWidget *parent = nullptr);

    // Shows the facts, or hides the pane when there are none to show (no map selected).
    void showFacts(const std::optional<prospectra::MapFacts> &facts, const std::optional<QSize> &cells,
                   const prospectra::MapLand *land = nullptr);
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Like the legend, the pane sets its own height from its width (see neededHeightChanged), so that a
    // window is never sized by it.
    bool hasHeightForWidth() const override { return false; }

signals:
    // The height the pane needs at its present width, 0 while hidden, whenever it changes.
    void neededHeightChanged(int height);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int neededHeight() const;
    void fitHeight();

    QLabel *m_text = nullptr;
    int m_needed = 0;
};
