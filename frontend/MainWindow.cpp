/*
 * Ties the map list, the picture, the legend, the facts pane and the menus together. Selecting a
 * row reads the map's files from the game directory and then looks for a stored survey; stored and
 * fresh surveys both go through loadPicture and then showMapDetails. That order matters, since
 * start positions and territories are worked out against the size of the loaded picture. Totals,
 * starts, territories and the player count are kept in members, and the overlays are built anew
 * from them whenever a menu item or the legend changes what is shown.
 */
#include "frontend/MainWindow.h"

#include "frontend/AboutDialog.h"
#include "frontend/ChangePathDialog.h"
#include "frontend/FactsPane.h"
#include "frontend/Dialogs.h"
#include "frontend/FindFiles.h"
#include "frontend/GameDirectory.h"
#include "frontend/HelpDialog.h"
#include "frontend/LegendFrame.h"
#include "frontend/MapNames.h"
#include "frontend/PictureBox.h"
#include "frontend/PictureView.h"
#include "frontend/FileSystem.h"
#include "frontend/WorkFolder.h"
#include "frontend/ProgramEnd.h"
#include "frontend/ProgressDialog.h"
#include "frontend/ZoomSteps.h"
#include "frontend/results/ResultArchive.h"
#include "frontend/export/Gallery.h"
#include "frontend/export/GalleryExport.h"
#include "frontend/survey/SurveyFiles.h"
#include "frontend/survey/SurveyTotals.h"
#include "frontend/survey/AllMapsSurvey.h"
#include "frontend/survey/MapSurvey.h"
#include "frontend/startpositions/SpotRings.h"
#include "frontend/startpositions/Territories.h"

#include "maps/OtaFile.h"
#include "terrain/PlayerCounts.h"

#include "frontend/pictures/DrawPicture.h"
#include "frontend/pictures/LoadPictureFile.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

using namespace prospectra;

namespace {

// The sizes the window was first drawn at; the controls never get smaller, and grow with their texts.
constexpr int ListWidth = 177;
constexpr int ListHeight = 574;
// The side of the picture area alone; the scroll bars' thickness is added where the scroll area
// gets its minimum size.
constexpr int ViewportSide = 509;
// The same 41 pixels as the legend's own first height: giveRoom in buildControls counts the
// legend's extra rows from here, so the two must agree.
constexpr int LegendHeight = 41;
constexpr int LabelHeight = 16;
// Serves both as the spacing above the facts pane and in the sum that takes the pane's room from
// the viewport.
constexpr int FactsGap = 4;

// The parent decides which window the message stands over: this one for a single map, the progress
// dialog for all maps, where that dialog is already up.
void showSurveyStartFailure(QWidget *parent)
{
    ShowMessage(parent, {QStringLiteral("Visual Prospectra"),
                         QStringLiteral("The survey could not be started: the command interpreter did not run."),
                         QMessageBox::Critical});
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Visual Prospectra Beta 1.2"));
    // The controls come before the menus, because the menu items are connected to the picture view
    // and take their first state from it.
    buildControls();
    buildMenus();
    // The menu bar lies inside a QMainWindow, so its height is added to leave 606 pixels for the
    // client area.
    resize(726, 606 + menuBar()->sizeHint().height());
    SetClosingSteps([this] { m_archiveScan.GiveBack(); });
}

// A window that goes away without its closing steps (only in tests) must not leave them pointing at it.
MainWindow::~MainWindow()
{
    SetClosingSteps({});
}

void MainWindow::buildControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);

    auto *label1 = new QLabel(QStringLiteral("Maps"), m_client);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setMinimumHeight(LabelHeight);

    m_mapList = new QListWidget(m_client);
    m_mapList->setObjectName(QStringLiteral("DirList"));
    m_mapList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_mapList->setFixedWidth(ListWidth);
    m_mapList->setMinimumHeight(ListHeight);
    // The handler uses m_facts, which is made further down. That holds because the list has no
    // rows until startUp fills it, after this method has returned.
    connect(m_mapList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) {
            // The files are read first: showMapDetails, reached through showStoredSurvey, then
            // finds the map in m_readMap and need not read them again.
            readSelectedMap();
            showStoredSurvey();
        } else {
            // Row -1 comes when the list is cleared, as startUp does, and takes the old map's
            // facts away.
            m_facts->showFacts(std::nullopt, std::nullopt);
        }
    });
    connect(m_mapList, &QListWidget::itemDoubleClicked, this, &MainWindow::surveySelectedMap);

    m_titleLabel = new QLabel(QStringLiteral("Maps Analysis"), m_client);
    m_titleLabel->setObjectName(QStringLiteral("Label2"));
    m_titleLabel->setMinimumHeight(LabelHeight);

    m_scrollArea = new PictureView(m_client);
    m_scrollArea->setObjectName(QStringLiteral("pictureScroll"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // Both bars always show; a bar with nothing to scroll is disabled rather than hidden.
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollArea->verticalScrollBar()->setObjectName(QStringLiteral("VScroll1"));
    m_scrollArea->horizontalScrollBar()->setObjectName(QStringLiteral("HScroll1"));
    for (QScrollBar *bar : {m_scrollArea->verticalScrollBar(), m_scrollArea->horizontalScrollBar()}) {
        // Set by hand at the start, since rangeChanged comes only with a change of range.
        bar->setEnabled(false);
        // A range of 0 to 491 enables the bar, 0 to 0 disables it. With the bar as context the
        // connection ends with the bar.
        connect(bar, &QScrollBar::rangeChanged, bar,
                [bar](int minimum, int maximum) { bar->setEnabled(maximum > minimum); });
    }
    // Both bars take room at all times and their thickness depends on the style, so it is added to
    // keep 509 pixels each way for the picture.
    m_scrollArea->setMinimumSize(ViewportSide + m_scrollArea->verticalScrollBar()->sizeHint().width(),
                                 ViewportSide + m_scrollArea->horizontalScrollBar()->sizeHint().height());
    QWidget *viewport = m_scrollArea->viewport();
    viewport->setObjectName(QStringLiteral("Picture2"));
    viewport->setBackgroundRole(QPalette::Window);
    viewport->setAutoFillBackground(true);
    QPalette grey = viewport->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    viewport->setPalette(grey);

    // The empty box waits at its first place in the viewport; the scroll area takes it over with the
    // first picture (see loadPicture), since it would move it to the corner at once.
    m_pictureView = m_scrollArea->pictureBox();
    m_pictureView->setObjectName(QStringLiteral("Picture1"));
    // The box's own face, not the viewport's grey, so that an empty box shows where it is.
    QPalette face = m_pictureView->palette();
    face.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    m_pictureView->setPalette(face);
    m_pictureView->setGeometry(280, 240, 109, 101);

    m_legend = new LegendFrame(m_client);
    // Rows the legend's entries need beyond its first two come out of the viewport, so that the window
    // keeps the size the user gave it and its smallest size stays what it always was.
    const int viewportHeight = m_scrollArea->minimumHeight();
    // The facts pane under the legend takes its room from the viewport too.
    m_facts = new FactsPane(m_client);
    // Example: a legend of three rows is 41 + 16 = 57 pixels high at least, so the scroll area's
    // minimum drops by 16; a shown facts pane of 100 pixels takes another 104.
    const auto giveRoom = [this, viewportHeight] {
        // Asks isHidden rather than isVisible: before the window is shown a child is not visible
        // yet, though nobody has hidden it, and its room must already be counted.
        const int facts = m_facts->isHidden() ? 0 : m_facts->height() + FactsGap;
        m_scrollArea->setMinimumHeight(viewportHeight - (m_legend->minimumHeight() - LegendHeight) - facts);
    };
    connect(m_legend, &LegendFrame::neededHeightChanged, this, giveRoom);
    connect(m_facts, &FactsPane::neededHeightChanged, this, giveRoom);
    // The legend fits its height in its own constructor, before the signal is connected, so the
    // first sum has to be done here.
    giveRoom();
    // The chosen kind changes the spot rings and the share labels but not the borders, so the
    // territories need no new calculation.
    connect(m_legend, &LegendFrame::kindChosen, this, [this] { m_pictureView->setOverlays(shownOverlays()); });

    // The map list with its label on the left; the title, the picture and the legend on the right.
    auto *left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(label1);
    left->addWidget(m_mapList, 1);
    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    right->addWidget(m_titleLabel);
    // The stretch gives extra height to the picture; the title, the legend and the facts pane have
    // none.
    right->addWidget(m_scrollArea, 1);
    right->addSpacing(7);
    // The alignment keeps the legend at its preferred width instead of stretching it across the
    // column.
    right->addWidget(m_legend, 0, Qt::AlignLeft);
    right->addSpacing(FactsGap);
    right->addWidget(m_facts);
    auto *columns = new QHBoxLayout(m_client);
    columns->setContentsMargins(8, 8, 5, 5);
    columns->setSpacing(7);
    columns->addLayout(left);
    columns->addLayout(right, 1);

    m_mapList->setFocus();
}

// The object names are the menu items' names in the form program; tests find the items by them.
QAction *MainWindow::addMenuAction(QMenu *menu, std::string_view name, const QString &caption, bool checked)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(KindText(name));
    // An item becomes checkable here only when it starts checked or is the urban mode. A caller
    // whose item starts unchecked makes it checkable itself, as for territories and spots.
    action->setCheckable(checked || name == "mnuUrban");
    action->setChecked(checked);
    return action;
}

void MainWindow::buildMenus()
{
    m_surveyMenu = menuBar()->addMenu(QStringLiteral("Survey"));
    m_surveyMenu->setObjectName(QStringLiteral("mnuAnalyse"));
    QAction *surveySelected = addMenuAction(m_surveyMenu, "mnuStart", QStringLiteral("Survey selected map"));
    surveySelected->setShortcut(QKeySequence(Qt::Key_F5));
    connect(surveySelected, &QAction::triggered, this, &MainWindow::surveySelectedMap);
    connect(addMenuAction(m_surveyMenu, "mnuALL", QStringLiteral("Survey ALL maps")), &QAction::triggered, this,
            &MainWindow::surveyAllMaps);
    connect(addMenuAction(m_surveyMenu, "mnuGallery", QStringLiteral("Export gallery…")), &QAction::triggered,
            this, &MainWindow::exportGallery);

    buildViewMenu();

    // The kinds of survey and the urban mode are checkable items: a click turns their check mark over.
    QMenu *options = menuBar()->addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    // Stored under the kind's own number, not its place in the menu; surveyOptions reads the check
    // marks back by that same number.
    for (const prospectra::SurveyKindRow *row : prospectra::surveyKindsInMenuOrder())
        m_kindActions[size_t(row->kind)] = addMenuAction(options, row->menuItemName, KindLabel(row->kind), true);
    m_urbanAction = addMenuAction(options, "mnuUrban", QStringLiteral("Urban Map Mode"));
    // Remembered from one start to the next, as a player keeps to the look of the pictures once chosen.
    m_terrainColourAction = addMenuAction(options, "mnuTerrainColour", QStringLiteral("Terrain in colour"),
                                          LoadRegistryString(HiveCurrentUser, OptionsKey, TerrainColourValue) ==
                                              QLatin1String("1"));
    m_terrainColourAction->setCheckable(true);
    // Connected after the item has taken over the stored state, so that restoring it does not
    // write it back.
    connect(m_terrainColourAction, &QAction::toggled, this, [](bool on) {
        SaveRegistryString(HiveCurrentUser, OptionsKey, TerrainColourValue,
                           on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    m_startPositionsAction = addMenuAction(options, "mnuStartPositions", QStringLiteral("Show start positions"), true);
    // The start rings are an overlay, and refreshPicture sets the overlays again after redrawing
    // the picture.
    connect(m_startPositionsAction, &QAction::toggled, this, &MainWindow::refreshPicture);
    m_territoriesAction = addMenuAction(options, "mnuTerritories", QStringLiteral("Show territories"));
    m_territoriesAction->setCheckable(true);
    connect(m_territoriesAction, &QAction::toggled, this, [this] {
        // Comes before the overlays are built, since they take a copy of m_territories. With the
        // item off the list is left empty.
        updateTerritories();
        m_pictureView->setOverlays(shownOverlays());
    });
    QMenu *territoryKind = options->addMenu(QStringLiteral("Territories"));
    territoryKind->menuAction()->setObjectName(QStringLiteral("mnuTerritoryKind"));
    auto *kinds = new QActionGroup(territoryKind);
    kinds->addAction(addMenuAction(territoryKind, "mnuStraightLine", QStringLiteral("Straight line"), true));
    m_byLandAction = kinds->addAction(addMenuAction(territoryKind, "mnuByLand", QStringLiteral("By land")));
    m_byLandAction->setCheckable(true);
    // The group is exclusive, so this one item toggles whichever of the two is picked. The
    // legend's totals and the share labels depend on the choice as well as the borders, hence
    // showChosenPlayers.
    connect(m_byLandAction, &QAction::toggled, this, &MainWindow::showChosenPlayers);
    m_moveClassMenu = options->addMenu(QStringLiteral("Movement class"));
    m_moveClassMenu->menuAction()->setObjectName(QStringLiteral("mnuMoveClass"));
    m_moveClasses = new QActionGroup(m_moveClassMenu);
    // Listens for triggered, which comes from a user's pick and not from setChecked. Filling the
    // menu in updateMoveClassChoices therefore neither saves a choice nor reads the map again.
    connect(m_moveClasses, &QActionGroup::triggered, this, [this](QAction *chosen) {
        SaveRegistryString(HiveCurrentUser, OptionsKey, MoveClassValue, chosen->data().toString());
        useMoveClass(chosen->data().toString());
    });
    // The game directory is not looked up yet, so this offers "Every land cell" alone; startUp
    // calls it again once the directory is known.
    updateMoveClassChoices();
    m_playersMenu = options->addMenu(QStringLiteral("Players"));
    m_playersMenu->menuAction()->setObjectName(QStringLiteral("mnuPlayers"));
    m_players = new QActionGroup(m_playersMenu);
    connect(m_players, &QActionGroup::triggered, this, [this](QAction *chosen) {
        // The data of "All starts" is 0, which shownStarts takes as no limit.
        m_playerCount = chosen->data().toInt();
        showChosenPlayers();
    });
    // No map has been read at this point, so the menu begins with "All starts" alone;
    // showMapDetails fills it for each map.
    updatePlayerChoices();
    m_spotsAction = addMenuAction(options, "mnuSpots", QStringLiteral("Show spots"));
    m_spotsAction->setCheckable(true);
    connect(m_spotsAction, &QAction::toggled, this, [this] { m_pictureView->setOverlays(shownOverlays()); });
    connect(addMenuAction(options, "mnuInstall", QStringLiteral("Change TA install Path")), &QAction::triggered,
            this, &MainWindow::changeGamePath);

    QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(addMenuAction(help, "mnuGuide", QStringLiteral("User Guide")), &QAction::triggered, this,
            &MainWindow::showUserGuide);
    connect(addMenuAction(help, "mnuAbout", QStringLiteral("About")), &QAction::triggered, this,
            &MainWindow::showAbout);
}

void MainWindow::buildViewMenu()
{
    QMenu *view = menuBar()->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("mnuView"));
    QAction *zoomIn = addMenuAction(view, "mnuZoomIn", QStringLiteral("Zoom In"));
    // Ctrl+= too: the same key without the Shift that "+" needs on many keyboards.
    zoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(zoomIn, &QAction::triggered, m_scrollArea, &PictureView::zoomIn);
    QAction *zoomOut = addMenuAction(view, "mnuZoomOut", QStringLiteral("Zoom Out"));
    zoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    connect(zoomOut, &QAction::triggered, m_scrollArea, &PictureView::zoomOut);
    QAction *actualSize = addMenuAction(view, "mnuActualSize", QStringLiteral("Actual Size"));
    actualSize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(actualSize, &QAction::triggered, m_scrollArea, &PictureView::actualSize);
    QAction *fit = addMenuAction(view, "mnuFitToWindow", QStringLiteral("Fit to Window"));
    connect(fit, &QAction::triggered, m_scrollArea, &PictureView::fitToWindow);
    // updateZoomActions reaches these by index, so the order in, out, actual size, fit must stay
    // as it is.
    m_zoomActions = {zoomIn, zoomOut, actualSize, fit};
    // The same items on the picture's own menu.
    m_pictureView->setContextMenuPolicy(Qt::ActionsContextMenu);
    // These are the same QAction objects as in the View menu, so enabling or disabling one shows
    // in both places.
    m_pictureView->addActions(view->actions());
    connect(m_scrollArea, &PictureView::zoomChanged, this, &MainWindow::updateZoomActions);
    // No zoomChanged has arrived yet, so the first state is set by hand.
    updateZoomActions();
}

// Nothing to zoom without a picture; no step beyond the first and the last.
void MainWindow::updateZoomActions()
{
    // isVisibleTo leaves out whether the window itself is up, so this is right before the first
    // show too. A picture loaded earlier but now hidden counts as none.
    const bool shown = m_scrollArea->hasPicture() && m_pictureView->isVisibleTo(this);
    const double zoom = m_scrollArea->zoom();
    m_zoomActions[0]->setEnabled(shown && zoom < LargestZoom);
    m_zoomActions[1]->setEnabled(shown && zoom > SmallestZoom);
    m_zoomActions[2]->setEnabled(shown);
    m_zoomActions[3]->setEnabled(shown);
}

// Turns the check marks of the Options menu into a survey's options; both surveys read them at the
// moment they are asked for.
SurveyOptions MainWindow::surveyOptions() const
{
    SurveyOptions options;
    for (size_t kind = 0; kind < m_kindActions.size(); ++kind)
        options.Chosen[kind] = m_kindActions[kind]->isChecked();
    options.Urban = m_urbanAction->isChecked();
    options.TerrainInColour = m_terrainColourAction->isChecked();
    return options;
}

// Gives an empty name when no row is current, and callers test for that instead of for a missing
// item.
QString MainWindow::selectedMapName() const
{
    const QListWidgetItem *item = m_mapList->currentItem();
    return item ? item->text() : QString();
}

void MainWindow::load()
{
    startUp();
    // With the not-found dialog up the window stays away for now; the dialog's accepted handler
    // shows it later.
    if (!m_notFoundDialog)
        show();
}

// Runs at the start and again after the game directory changes, so it rebuilds whatever depends on
// that directory: the results in use, the map list and the movement classes.
void MainWindow::startUp()
{
    removeLeftoverPictures();
    m_gameDirectory = QueryGameDirectory();
    // Without a directory nothing below can run. The dialog takes over and calls this method again
    // when it is accepted.
    if (m_gameDirectory.isEmpty()) {
        showNotFound();
        hide();
        return;
    }
    // Done before a row is selected, since the selection looks for stored results at once.
    UseResultsOf(m_gameDirectory);
    m_mapList->clear();
    // Also ahead of the first selection, because reading a map's files uses m_counting, which is
    // set here.
    updateMoveClassChoices();
    m_archiveScan.Hide(m_gameDirectory);
    const QStringList archives = ArchiveScan::Collect(m_gameDirectory);
    ArchiveScan::Open(
        archives, [this](const prospectra::Archive &archive) { listArchiveMaps(archive, m_mapList); },
        [this](const QString &path) {
            ShowMessage(this, {QStringLiteral("Visual Prospectra"), QStringLiteral("Error opening ") + path,
                               QMessageBox::NoIcon});
        });
    if (m_mapList->count() > 0) {
        m_scrollArea->showNote({});
        // This sets off currentRowChanged, whose handler reads the map's files and shows its
        // stored survey; nothing more is needed here.
        m_mapList->setCurrentRow(0);
        return;
    }
    // An empty list alone would leave the user guessing why nothing can be surveyed.
    m_titleLabel->setText(QStringLiteral("Maps Analysis"));
    // Hidden before updateZoomActions runs, because that method takes a hidden picture as nothing
    // to zoom.
    m_pictureView->hide();
    updateZoomActions();
    m_scrollArea->showNote(NoMapsText(m_gameDirectory, archives.size()));
}

// Survey pictures left behind by an interrupted survey go; stored results in "Archive" stay.
void MainWindow::removeLeftoverPictures()
{
    // When the folder exists already, mkdir merely returns false, so the result is not looked at.
    QDir(WorkDirectory()).mkdir(QStringLiteral("Archive"));
    for (const QString &leftover : findFiles(WorkDirectory(), QStringLiteral("tga")))
        QFile::remove(leftover);
}

void MainWindow::showNotFound()
{
    // The dialog has no parent and is opened with show, which returns at once, so startUp goes on
    // to hide this window. The rest happens in the two handlers: accepting tries startUp again,
    // rejecting ends the program.
    m_notFoundDialog = new NotFoundDialog;
    connect(m_notFoundDialog, &QDialog::accepted, this, [this] {
        // Shown before startUp, not after: if the directory is still not found, startUp hides the
        // window again, and a later show would undo that.
        show();
        startUp();
    });
    connect(m_notFoundDialog, &QDialog::rejected, this, [] { EndProgram(0); });
    m_notFoundDialog->show();
}

void MainWindow::listArchiveMaps(const prospectra::Archive &archive, QListWidget *list)
{
    for (const QString &name : ArchiveMapNames(archive)) {
        // The place is searched in the list as it stands, row by row through the lambda, so names
        // from several archives merge into one order. This relies on the list being filled through
        // here alone, starting empty.
        const int row = SortedInsertPosition(
            list->count(), [list](int i) { return list->item(i)->text(); }, name);
        list->insertItem(row, name);
    }
}

void MainWindow::clearPicture()
{
    m_pictureView->Clear(QSize(305, 289));
}

void MainWindow::refreshPicture()
{
    // A negative width or height counts as 0, so the surface is never asked for with a negative
    // size: -1 x 200 becomes 0 x 200.
    const QSize size(std::max(m_picture.Width, 0), std::max(m_picture.Height, 0));
    DrawPicture(m_pictureView->newSurface(size), m_picture);
    m_pictureView->setOverlays(shownOverlays());
}

// Builds the drawings that lie over the picture, from the check marks, the legend's chosen kind
// and the player count. It changes no member, so it can be called after any change, provided
// m_territories and m_totals are up to date.
QList<PictureOverlay> MainWindow::shownOverlays() const
{
    QList<PictureOverlay> overlays;
    // Each overlay keeps its own copy of what it draws, because it is called later, when the
    // members may already hold another map's data.
    if (m_territoriesAction->isChecked() && !m_territories.isEmpty())
        overlays.append([borders = m_territories](QPainter &painter, const CellMapping &cells) {
            PaintTerritoryBorders(painter, cells, borders);
        });
    std::optional<KindTotals> chosen;
    // chosen stays empty when the legend has no kind picked or the survey has no totals for it;
    // then there are no spot rings and no shares beside the starts.
    if (const std::optional<SurveyKind> kind = m_legend->chosenKind())
        if (const std::optional<KindTotals> &totals = m_totals.Of(*kind))
            chosen = totals->forPlayers(m_playerCount);
    if (m_spotsAction->isChecked() && chosen && !chosen->spots.isEmpty())
        overlays.append([spots = chosen->spots](QPainter &painter, const CellMapping &cells) {
            PaintSpotRings(painter, cells, spots);
        });
    const QList<StartPosition> starts = shownStarts();
    if (m_startPositionsAction->isChecked() && !starts.isEmpty()) {
        // Left empty without a chosen kind, so the rings are painted without shares. With
        // territories by land the shares come from LandShares, to match the borders shown.
        QStringList labels;
        if (chosen)
            labels = ShareLabels(starts, territoriesByLand() ? LandShares(chosen->starts) : chosen->starts);
        overlays.append([starts, map = QSize(m_picture.Width, m_picture.Height),
                         labels](QPainter &painter, const CellMapping &cells) {
            PaintStartRings(painter, cells, starts, map, labels);
        });
    }
    return overlays;
}

void MainWindow::updateTerritories()
{
    // Emptied first, so that each early return below leaves no borders rather than old ones.
    m_territories.clear();
    // The borders are not worked out while the item is off; switching it on calls this method
    // again.
    if (!m_territoriesAction->isChecked())
        return;
    const QList<StartPosition> starts = shownStarts();
    if (!territoriesByLand()) {
        m_territories = TerritoryBorders(starts, QSize(m_picture.Width, m_picture.Height));
        return;
    }
    // Territories by land exist only for the map the picture shows, with the starts the rings show.
    const std::optional<MapLand> &land = m_mapFiles.land;
    // Selecting a row replaces m_mapFiles at once, while the picture and its starts can still be
    // those of the map before. A different number of starts or a different size shows that the two
    // do not belong together, and then no borders are drawn.
    if (!land || land->starts.size() != size_t(m_startPositions.size()) ||
        QSize(land->ground.width, land->ground.height) != QSize(m_picture.Width, m_picture.Height))
        return;
    // A null reach means there is none for this number of starts, and the list stays empty.
    if (const LandReach *reach = land->reachFor(size_t(starts.size())))
        m_territories = LandTerritoryBorders(*reach);
}

bool MainWindow::territoriesByLand() const
{
    return m_byLandAction->isChecked();
}

QList<StartPosition> MainWindow::shownStarts() const
{
    // With 4 players chosen on a map of 10 starts this gives the first 4. The smaller of the two
    // numbers is taken because first must not be asked for more than the list holds.
    return m_playerCount > 0 ? m_startPositions.first(std::min<qsizetype>(m_playerCount, m_startPositions.size()))
                             : m_startPositions;
}

void MainWindow::updatePlayerChoices()
{
    // Stays empty for a map without an OTA file or without starts, and the menu then offers "All
    // starts" alone.
    std::vector<int> counts;
    if (m_mapFiles.ota && !m_startPositions.isEmpty())
        counts = usablePlayerCounts(
            readMapFacts(std::string_view(m_mapFiles.ota->constData(), size_t(m_mapFiles.ota->size())))
                .players.value_or(std::string()),
            size_t(m_startPositions.size()));
    // A choice of 4 players carries over to the next map if that map offers 4 as well, and
    // otherwise falls back to all starts. This comes before the items are made, since offer checks
    // the one whose count equals m_playerCount.
    if (std::find(counts.begin(), counts.end(), m_playerCount) == counts.end())
        m_playerCount = 0;
    // Deleting an action also takes it out of the menu and the group. The loop runs over the list
    // that actions() returned, so it is not disturbed.
    for (QAction *old : m_players->actions())
        delete old;
    const auto offer = [this](const QString &caption, int count) {
        QAction *choice = m_playersMenu->addAction(caption);
        choice->setObjectName(QStringLiteral("mnuPlayers%1").arg(count));
        choice->setCheckable(true);
        choice->setData(count);
        choice->setChecked(count == m_playerCount);
        m_players->addAction(choice);
    };
    offer(QStringLiteral("All starts"), 0);
    for (int count : counts)
        offer(QStringLiteral("%1 players").arg(count), count);
}

void MainWindow::updateMoveClassChoices()
{
    for (QAction *old : m_moveClasses->actions())
        delete old;
    std::vector<MoveClass> classes;
    if (!m_gameDirectory.isEmpty())
        classes = ReadMoveClasses(MapSearchRoots(m_gameDirectory));
    const QString remembered = LoadRegistryString(HiveCurrentUser, OptionsKey, MoveClassValue);
    // Points into classes, so that vector must stay unchanged until the end of the method; the
    // loop below recognises the remembered class by its address.
    const MoveClass *chosen = findMoveClass(classes, remembered.toStdString());
    const auto offer = [this](const QString &caption, const QString &objectName, const QString &name, bool checked) {
        QAction *choice = m_moveClassMenu->addAction(caption);
        choice->setObjectName(objectName);
        choice->setCheckable(true);
        choice->setData(name);
        choice->setChecked(checked);
        m_moveClasses->addAction(choice);
    };
    // Its data is an empty name, which useMoveClass takes as no class. It is checked when no
    // remembered class was found.
    offer(QStringLiteral("Every land cell"), QStringLiteral("mnuEveryLandCell"), QString(), !chosen);
    for (const MoveClass &moveClass : classes) {
        const QString name = QString::fromStdString(moveClass.name);
        offer(name, QStringLiteral("mnuMoveClass_") + name, name, &moveClass == chosen);
    }
    // A class no longer in the file falls back to every land cell, and the choice stays for a file that
    // has it again.
    m_counting = chosen ? MoveClassCounting::Load(MapSearchRoots(m_gameDirectory), QString::fromStdString(chosen->name))
                        : nullptr;
}

// Switches the shown map to another movement class without a new survey: the map's files are read
// again with the new counting, and the totals and overlays follow from them.
void MainWindow::useMoveClass(const QString &name)
{
    m_counting = name.isEmpty() ? nullptr : MoveClassCounting::Load(MapSearchRoots(m_gameDirectory), name);
    // No map has been read yet, so there is nothing to redo; the next read will use the new
    // m_counting.
    if (m_readMap.isEmpty())
        return;
    m_mapFiles = ReadMapFiles(MapSearchRoots(m_gameDirectory), m_readMap, m_counting.get());
    // The facts pane follows the selection, and m_readMap can name a map no longer selected, for
    // example when the list came out empty after a change of path.
    if (m_readMap == selectedMapName())
        showSelectedFacts();
    // Must come before showChosenPlayers, which hands m_totals to the legend.
    updateShownTotals();
    showChosenPlayers();
}

void MainWindow::updateShownTotals()
{
    // m_storedTotals is kept as it was read and m_totals is derived from it each time, so going
    // back to every land cell needs no second look at the stored results. Without a class, or
    // without class totals for this map, the stored totals are shown as they are.
    m_totals = m_counting && m_mapFiles.classTotals
                   ? m_storedTotals.WithLandOf(SurveyTotals::FromLines(*m_mapFiles.classTotals))
                   : m_storedTotals;
}

// Brings the legend, the borders and the rings in line after a change of player count, territory
// kind or movement class. The picture itself is not drawn anew.
void MainWindow::showChosenPlayers()
{
    m_legend->showTotals(m_totals.ForPlayers(m_playerCount, territoriesByLand()), m_gameDirectory);
    updateTerritories();
    m_pictureView->setOverlays(shownOverlays());
}

void MainWindow::readSelectedMap()
{
    m_readMap = selectedMapName();
    m_mapFiles = ReadMapFiles(MapSearchRoots(m_gameDirectory), m_readMap, m_counting.get());
    showSelectedFacts();
}

void MainWindow::showSelectedFacts()
{
    // A map without an OTA file gets empty facts but still shows its cells and land, as far as
    // they were read. The nullopt in buildControls is for no selection at all.
    m_facts->showFacts(m_mapFiles.ota ? readMapFacts(std::string_view(m_mapFiles.ota->constData(),
                                                                      size_t(m_mapFiles.ota->size())))
                                      : MapFacts(),
                       m_mapFiles.cells, m_mapFiles.land ? &*m_mapFiles.land : nullptr);
}

// Needs the map's picture in m_picture already, because the start positions are parsed against its
// size. Callers therefore run loadPicture first.
void MainWindow::showMapDetails(const QString &map, const std::optional<QByteArray> &totals)
{
    // A survey without a totals file gives empty totals, so those of the map before do not stay in
    // the legend.
    m_storedTotals = totals ? SurveyTotals::FromLines(*totals) : SurveyTotals();
    // Usually readSelectedMap has read this map already; reading again is left for the case that
    // another one was read last.
    if (map != m_readMap) {
        m_readMap = map;
        m_mapFiles = ReadMapFiles(MapSearchRoots(m_gameDirectory), map, m_counting.get());
    }
    updateShownTotals();
    m_startPositions.clear();
    if (m_mapFiles.ota)
        m_startPositions = ParseStartPositions(*m_mapFiles.ota, QSize(m_picture.Width, m_picture.Height));
    // Uses the new start positions and may set m_playerCount back to 0, so it comes before the
    // legend and the territories, which both depend on that count.
    updatePlayerChoices();
    m_legend->showTotals(m_totals.ForPlayers(m_playerCount, territoriesByLand()), m_gameDirectory);
    updateTerritories();
    refreshPicture();
}

void MainWindow::loadPicture(const QString &fileName)
{
    // Hidden while loading, which may put up messages or ask for a palette file. It is shown again
    // once the new picture is drawn and stands in the corner.
    m_pictureView->hide();
    m_titleLabel->setText(selectedMapName() + QStringLiteral(" geological survey"));
    clearPicture();
    // What was drawn over the last map's picture waits for this map's details.
    m_startPositions.clear();
    m_territories.clear();
    // Fills m_picture, from which each later redraw is made; the two callbacks let the loader
    // speak to the user without knowing this window.
    LoadPictureFile(fileName, m_picture,
                    {[this](QMessageBox::Icon icon, const QString &title, const QString &text) {
                         ShowMessage(m_pictureView, {title, text, icon});
                     },
                     [this] { return ChoosePaletteFile(m_pictureView); }});
    refreshPicture();
    m_scrollArea->pictureChanged();
    scrollToCorner();
    m_pictureView->show();
    // Comes after show, since the zoom items are enabled only for a picture that is not hidden.
    updateZoomActions();
}

// A new picture starts with its top-left corner at the viewport's.
void MainWindow::scrollToCorner()
{
    // True for the first picture alone. From then on the scroll area owns the box and places it.
    if (m_scrollArea->widget() != m_pictureView)
        m_scrollArea->setWidget(m_pictureView);
    m_scrollArea->verticalScrollBar()->setValue(0);
    m_scrollArea->horizontalScrollBar()->setValue(0);
    // Bars already at 0 send no change of value, so the box is also moved to the corner directly.
    m_pictureView->move(0, 0);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The same way out as rejecting the not-found dialog.
    EndProgram(0);
    event->accept();
}

void MainWindow::changeGamePath()
{
    ChangePathDialog dialog(this);
    // Nothing is taken from the dialog here; startUp asks QueryGameDirectory for the path again.
    if (dialog.exec() == QDialog::Accepted)
        startUp();
}

void MainWindow::surveySelectedMap()
{
    const SurveyOptions options = surveyOptions();
    const QString map = selectedMapName();
    // Without a map or a kind to look for, the command quietly does nothing.
    if (m_mapList->count() == 0 || map.isEmpty() || !options.AnyKind())
        return;
    // The survey, the dialog and the map's name live on the stack and the handlers hold references
    // to them. That works because exec below does not return before the dialog has closed.
    MapSurvey survey(map, options);
    ProgressDialog progress(ProgressDialog::Bars::Jobs, this);
    connect(&survey, &MapSurvey::progressed, &progress, &ProgressDialog::showJob);
    // The picture goes first, as showMapDetails needs its size. The totals are read from the file
    // beside the survey, and a file that cannot be opened counts as no totals.
    connect(&survey, &MapSurvey::finished, this, [this, &progress, &map](const QString &picture) {
        loadPicture(picture);
        QFile totals(SurveyTotalsPath(map));
        showMapDetails(map, totals.open(QIODevice::ReadOnly) ? std::optional(totals.readAll()) : std::nullopt);
        progress.finish();
    });
    connect(&survey, &MapSurvey::failed, this, [&progress, &map](const QString &errorLine) {
        ShowMessage(&progress,
                    {QStringLiteral("Visual Prospectra"), SurveyFailureText({map, errorLine}), QMessageBox::Critical});
        progress.finish();
    });
    connect(&progress, &ProgressDialog::cancelRequested, &survey, &MapSurvey::cancel);
    // Started before the dialog opens, so a failure is reported over the main window and no
    // progress is shown.
    if (!survey.start()) {
        showSurveyStartFailure(this);
        return;
    }
    m_surveyMenu->setEnabled(false);
    // The survey's signals are handled while exec runs its event loop. The menu is off meanwhile,
    // so no second survey can be chosen from it.
    progress.exec();
    m_surveyMenu->setEnabled(true);
    m_mapList->setEnabled(true);
}

// Works like surveySelectedMap but takes each map in the list, starts from inside the dialog's
// event loop and gathers failures to report them together at the end.
void MainWindow::surveyAllMaps()
{
    const SurveyOptions options = surveyOptions();
    if (m_mapList->count() == 0 || !options.AnyKind())
        return;
    QStringList maps;
    for (int row = 0; row < m_mapList->count(); ++row)
        maps << m_mapList->item(row)->text();
    AllMapsSurvey survey(maps, options);
    ProgressDialog progress(ProgressDialog::Bars::MapsAndJobs, this);
    connect(&survey, &AllMapsSurvey::mapStarted, &progress, &ProgressDialog::showMap);
    connect(&survey, &AllMapsSurvey::progressed, &progress, &ProgressDialog::showJob);
    // A picture shown of the selected map is replaced, with its totals, as soon as the survey has stored
    // new ones; the survey shows no picture otherwise.
    connect(&survey, &AllMapsSurvey::mapStored, this, [this](const QString &map) {
        if (map == selectedMapName() && !m_pictureView->isHidden())
            showStoredSurvey();
    });
    // Both messages stand over the progress dialog, so it is finished only after them.
    connect(&survey, &AllMapsSurvey::finished, this, [this, &survey, &progress] {
        m_mapList->setEnabled(true);
        ShowMessage(&progress,
                    {QStringLiteral("Wheew!"), QStringLiteral("Geological Survey finished!"), QMessageBox::Warning});
        if (!survey.failures().isEmpty())
            ShowMessage(&progress, {QStringLiteral("Visual Prospectra"), SurveyFailuresText(survey.failures()),
                                    QMessageBox::Critical});
        progress.finish();
    });
    // The start happens later, from the timer, so its failure cannot come back as a return value
    // and arrives as a signal instead.
    connect(&survey, &AllMapsSurvey::startFailed, this, [&progress] {
        showSurveyStartFailure(&progress);
        progress.finish();
    });
    connect(&progress, &ProgressDialog::cancelRequested, &survey, &AllMapsSurvey::cancel);
    // Keeps the selection still while the survey runs, since mapStored compares each map with the
    // selected one.
    m_mapList->setEnabled(false);
    // The survey starts once the window is up.
    QTimer::singleShot(100, &survey, &AllMapsSurvey::start);
    // If the dialog closes before the 100 milliseconds are over, the survey is destroyed on
    // leaving this method and the pending start is dropped with it.
    progress.exec();
    // Repeated from the finished handler for the other ways out, such as a failed start.
    m_mapList->setEnabled(true);
}

// Shows the stored picture of the selected map, or hides the picture box when the map was never
// surveyed. The viewing copy is deleted once loaded.
void MainWindow::showStoredSurvey()
{
    const QString map = selectedMapName();
    if (map.isEmpty())
        return;
    switch (ExtractStoredPicture(map)) {
    case StoredPicture::None:
        m_pictureView->hide();
        m_totals = SurveyTotals();
        m_legend->showTotals(m_totals);
        updateZoomActions();
        break;
    case StoredPicture::Failed:
        break;
    case StoredPicture::Extracted:
        loadPicture(ViewingCopyPath(map));
        // The pixels are in m_picture by now, so later redraws do not need the file.
        QFile::remove(ViewingCopyPath(map));
        showMapDetails(map, ReadStoredTotals(map));
        break;
    }
}

void MainWindow::exportGallery()
{
    if (m_mapList->count() == 0)
        return;
    const QString folder = BrowseForFolder(this, QStringLiteral("Choose an empty or new folder for the gallery"),
                                           FolderChoice::ExistingOrNew);
    // No folder was picked, so the export ends without a message.
    if (folder.isEmpty())
        return;
    QStringList listed;
    for (int row = 0; row < m_mapList->count(); ++row)
        listed << m_mapList->item(row)->text();
    // The null button text leaves out the cancel button. The maximum of 1 holds the place until
    // the first progress call brings the real total.
    QProgressDialog progress(QStringLiteral("Writing the gallery ..."), QString(), 0, 1, this);
    progress.setObjectName(QStringLiteral("galleryProgress"));
    progress.setWindowModality(Qt::WindowModal);
    // Shows the dialog at once instead of after QProgressDialog's usual delay.
    progress.setMinimumDuration(0);
    progress.setValue(0);
    // Start positions go into the gallery when the menu item shows them on the picture, so one
    // setting rules both.
    const QList<GalleryMap> maps =
        StoredGalleryMaps(listed, MapSearchRoots(m_gameDirectory), m_startPositionsAction->isChecked());
    // The work runs in this thread. Because the dialog is window modal, each setValue also
    // processes events, which keeps it painted.
    const GalleryResult result = WriteGallery(folder, maps, [&progress](int done, int total) {
        // The maximum goes first: against the old maximum of 1, a value such as 5 of 40 would lie
        // outside the range.
        progress.setMaximum(total);
        progress.setValue(done);
    });
    // Closes the dialog before the result is shown, also when the writing stopped short of the
    // total.
    progress.reset();
    const QString title = QStringLiteral("Export gallery");
    switch (result) {
    case GalleryResult::Written:
        // Both texts go into one arg call, which fills the places in a single pass; a folder name
        // that itself contains %1 is left as it is.
        ShowMessage(this, {title, QStringLiteral("The gallery of %1 maps is in %2.").arg(QString::number(maps.size()), folder),
                           QMessageBox::Information});
        break;
    case GalleryResult::FolderNotEmpty:
        ShowMessage(this, {title, QStringLiteral("%1 is not empty. Choose an empty or new folder.").arg(folder),
                           QMessageBox::Warning});
        break;
    case GalleryResult::CannotWrite:
        ShowMessage(this, {title, QStringLiteral("The gallery could not be written to %1.").arg(folder),
                           QMessageBox::Critical});
        break;
    }
}

// The dialog is modal and lives on the stack, so it is made afresh at each call and gone when exec
// returns; showAbout works the same way.
void MainWindow::showUserGuide()
{
    HelpDialog dialog(this);
    dialog.exec();
}

void MainWindow::showAbout()
{
    AboutDialog dialog(this);
    dialog.exec();
}
