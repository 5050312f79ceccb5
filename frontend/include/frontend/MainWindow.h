#pragma once
// The main window: the map list on the left, the survey picture in a scrollable view with its legend
// on the right, and the menus. Loading it runs the start-up; closing it ends the program. The surveys
// themselves are MapSurvey and AllMapsSurvey; the window only connects them to a progress dialog.
#include "frontend/NotFoundDialog.h"
#include "frontend/PictureOverlay.h"
#include "frontend/scan/ArchiveScan.h"
#include "frontend/startpositions/MapFiles.h"
#include "frontend/startpositions/StartPositions.h"
#include "frontend/pictures/PictureRecord.h"
#include "frontend/survey/SurveyScript.h"
#include "frontend/survey/SurveyTotals.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

class QAction;
class QActionGroup;
class QLabel;
class QListWidget;
class QMenu;
class FactsPane;
class LegendFrame;
class PictureBox;
class PictureView;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The window's load: runs the start-up and shows the window unless the not-found window took over.
    void load();
    // Lists the maps of every archive of the game directory; run again after every change of directory.
    void startUp();
    void loadPicture(const QString &fileName);

    QString gameDirectory() const { return m_gameDirectory; }
    QListWidget *mapList() const { return m_mapList; }
    QString selectedMapName() const;
    // The check marks of the Options menu.
    SurveyOptions surveyOptions() const;
    QMenu *surveyMenu() const { return m_surveyMenu; }
    const PictureRecord &picture() const { return m_picture; }
    PictureBox *pictureView() const { return m_pictureView; }
    PictureView *pictureScroll() const { return m_scrollArea; }
    QLabel *titleLabel() const { return m_titleLabel; }
    FactsPane *factsPane() const { return m_facts; }
    NotFoundDialog *notFoundDialog() const { return m_notFoundDialog; }

public slots:
    void surveySelectedMap();
    void surveyAllMaps();
    void showStoredSurvey();
    // Writes the gallery of every listed map with a stored survey into a folder the user chooses.
    void exportGallery();
    void changeGamePath();
    void showUserGuide();
    void showAbout();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void buildViewMenu();
    void updateZoomActions();
    QAction *addMenuAction(QMenu *menu, std::string_view name, const QString &caption, bool checked = false);
    void removeLeftoverPictures();
    void showNotFound();
    void listArchiveMaps(const prospectra::Archive &archive, QListWidget *list);
    void clearPicture();
    // The start positions and the legend's totals of the map whose picture was just loaded.
    void showMapDetails(const QString &map, const std::optional<QByteArray> &totals);
    // Reads the selected map's .ota and size once, for its facts and its start positions.
    void readSelectedMap();
    // The facts pane for the selected map, from the files last read of it.
    void showSelectedFacts();
    void refreshPicture();
    // What is painted over the shown picture, in the order painted, as its options ask.
    QList<PictureOverlay> shownOverlays() const;
    void updateTerritories();
    // The player counts the map offers under Options > Players: all starts and its usable listed counts.
    void updatePlayerChoices();
    // The first starts of the chosen player count, all for "all starts".
    QList<StartPosition> shownStarts() const;
    bool territoriesByLand() const;
    // Options > Movement class: "Every land cell" and each class of the game's file, the remembered one
    // checked when the file still has it.
    void updateMoveClassChoices();
    // After a choice of class: the land, the facts and the shares by land of the shown map follow it.
    void useMoveClass(const QString &name);
    // The stored totals, with the shares by land of the chosen class when there is one.
    void updateShownTotals();
    // After a change of player count or kind of territory: the legend, borders and rings follow.
    void showChosenPlayers();
    void scrollToCorner();

    QString m_gameDirectory;
    ArchiveScan m_archiveScan;
    PictureRecord m_picture;

    QWidget *m_client = nullptr;
    QListWidget *m_mapList = nullptr;
    QLabel *m_titleLabel = nullptr;
    PictureView *m_scrollArea = nullptr;
    PictureBox *m_pictureView = nullptr;
    LegendFrame *m_legend = nullptr;
    QMenu *m_surveyMenu = nullptr;
    std::array<QAction *, prospectra::kSurveyKindCount> m_kindActions{}; // the Options items, per kind
    QAction *m_urbanAction = nullptr;
    QAction *m_terrainColourAction = nullptr;
    QAction *m_startPositionsAction = nullptr;
    QAction *m_territoriesAction = nullptr;
    QAction *m_byLandAction = nullptr;  // of Options > Territories, straight line when unchecked
    QAction *m_spotsAction = nullptr;
    QMenu *m_moveClassMenu = nullptr;
    QActionGroup *m_moveClasses = nullptr;
    // The chosen class with what counting by it needs; none for every land cell.
    std::shared_ptr<const MoveClassCounting> m_counting;
    QMenu *m_playersMenu = nullptr;
    QActionGroup *m_players = nullptr;
    int m_playerCount = 0;              // the chosen count, 0 for all starts
    FactsPane *m_facts = nullptr;
    QString m_readMap;  // the map whose files m_mapFiles holds
    MapFiles m_mapFiles;
    std::array<QAction *, 4> m_zoomActions{}; // in, out, actual size, fit to window
    QList<StartPosition> m_startPositions; // of the shown picture's map
    QList<QLine> m_territories;            // their borders, while shown
    SurveyTotals m_storedTotals;           // of the shown picture, as its survey counted them
    SurveyTotals m_totals;                 // the same, by land as the chosen class reaches
    QPointer<NotFoundDialog> m_notFoundDialog;
};
