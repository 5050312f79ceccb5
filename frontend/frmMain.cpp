/*
 * Runs the main window: it lists the maps found in the game's archives, shows the selected map's
 * picture in a scrollable view and passes menu commands on to the survey runners and dialogs. The
 * constructor builds controls before menus; StartUp then finds the game directory, fills the list
 * and selects the first row, which in turn leads to DirList_Click. A picture comes in through
 * Load_Picture, which draws it and resets the scroll bars. The scroll handlers move the picture
 * box by the change since their last value, so the remembered offsets must match where the box
 * stands.
 */
#include "frmMain.h"

#include "Dialogs.h"
#include "GameDirectory.h"
#include "LegendFrame.h"
#include "MapNames.h"
#include "PictureBox.h"
#include "Platform.h"
#include "ProgramEnd.h"
#include "Search_.h"
#include "WorkFolder.h"
#include "survey/SurveyCommands.h"
#include "frmChangePath.h"
#include "frmCredits.h"
#include "frmHelp.h"
#include "frmNotFound.h"

#include "frontend/pictures/DrawPicture.h"
#include "frontend/pictures/LoadPictureFile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>

namespace {

// Controls whose "Tag" property holds this value are moved by the scroll handlers.
const QString ScrollTag = QStringLiteral("SCROLL");

// The name becomes the action's object name, by which MenuItem finds it, so it must be unique
// among the menus. For checkable items, checked is the state at start.
struct MenuItemDefinition {
    const char *name;
    const char *caption;
    bool checkable;
    bool checked;
};

const MenuItemDefinition surveyItems[] = {
    {"mnuStart", "Survey selected map", false, false},
    {"mnuALL", "Survey ALL maps", false, false},
};
const MenuItemDefinition optionItems[] = {
    {"mnuMetal", "Metal Patches", true, true},
    {"mnuGeos", "Geo Vents", true, true},
    {"mnuReclaimM", "Reclaimable Metal", true, true},
    {"mnuReclaimE", "Reclaimable Energy", true, true},
    {"mnuUrban", "Urban Map Mode", true, false},
    {"mnuInstall", "Change TA install Path", false, false},
};
const MenuItemDefinition helpItems[] = {
    {"mnuGuide", "User Guide", false, false},
    {"mnuAbout", "About", false, false},
};

} // namespace

frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Visual Prospectra Beta 1.2"));
    Jobs.New_Array(QStringLiteral("s"));
    buildControls();
    buildMenus();
    // The menu bar's height is added so that about 606 pixels remain for the client area; the
    // menus must therefore exist by now.
    resize(726, 606 + menuBar()->sizeHint().height());
    // The step captures this window, so the destructor has to replace it.
    SetClosingSteps([this] { m_archiveScan.GiveBack(); });
}

// A window that goes away without its closing steps (only in tests) must not leave them pointing at it.
frmMain::~frmMain()
{
    SetClosingSteps({});
}

void frmMain::buildControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);

    auto *label1 = new QLabel(QStringLiteral("Maps"), m_client);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(8, 8, 177, 17);

    m_dirList = new QListWidget(m_client);
    m_dirList->setObjectName(QStringLiteral("DirList"));
    m_dirList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Clearing the list reports row -1, which must not be taken for a selection.
    connect(m_dirList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            DirList_Click();
    });
    connect(m_dirList, &QListWidget::itemDoubleClicked, this, &frmMain::DirList_DblClick);

    m_label2 = new QLabel(QStringLiteral("Maps Analysis"), m_client);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setGeometry(192, 8, 505, 17);

    m_picture2 = new QWidget(m_client);
    m_picture2->setObjectName(QStringLiteral("Picture2"));
    m_picture2->setAutoFillBackground(true);
    QPalette grey = m_picture2->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    m_picture2->setPalette(grey);

    // A child of Picture2, so that the part of the picture outside this viewport is clipped when
    // scrolling moves the box.
    m_picture1 = new PictureBox(m_picture2);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setProperty("Tag", ScrollTag);
    // The box's own face, not the viewport's grey, so that an empty box shows where it is.
    QPalette face = m_picture1->palette();
    face.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    m_picture1->setPalette(face);
    m_picture1->setGeometry(280, 240, 109, 101);

    m_vScroll = new QScrollBar(Qt::Vertical, m_client);
    m_vScroll->setObjectName(QStringLiteral("VScroll1"));
    m_hScroll = new QScrollBar(Qt::Horizontal, m_client);
    m_hScroll->setObjectName(QStringLiteral("HScroll1"));
    for (QScrollBar *bar : {m_vScroll, m_hScroll}) {
        // With nothing loaded there is nothing to scroll; AdjustScrollBars sets the real range and
        // page step.
        bar->setRange(0, 0);
        bar->setSingleStep(16);
        bar->setPageStep(128);
    }
    connect(m_vScroll, &QScrollBar::valueChanged, this, &frmMain::ScrollForm_Vert);
    connect(m_hScroll, &QScrollBar::valueChanged, this, &frmMain::ScrollForm_Hori);

    m_legend = new LegendFrame(m_client);
    applyGeometry();
    // Only now: the layout on resize needs every control.
    m_client->installEventFilter(this);
    setTabOrder(m_dirList, m_vScroll);
    m_dirList->setFocus();
}

void frmMain::buildMenus()
{
    // Taking the items as const auto & keeps them arrays of known length, so one lambda serves
    // tables of different sizes.
    auto addItems = [this](QMenu *menu, const auto &items) {
        for (const MenuItemDefinition &item : items) {
            QAction *action = menu->addAction(QString::fromLatin1(item.caption));
            action->setObjectName(QString::fromLatin1(item.name));
            action->setCheckable(item.checkable);
            action->setChecked(item.checked);
        }
    };
    m_mnuAnalyse = menuBar()->addMenu(QStringLiteral("Survey"));
    m_mnuAnalyse->setObjectName(QStringLiteral("mnuAnalyse"));
    addItems(m_mnuAnalyse, surveyItems);
    QMenu *options = menuBar()->addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    addItems(options, optionItems);
    QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    addItems(help, helpItems);

    // MenuItem searches by object name, so these lines must follow the addItems calls; a name that
    // is not found would give a null action here.
    MenuItem(QStringLiteral("mnuStart"))->setShortcut(QKeySequence(Qt::Key_F5));
    connect(MenuItem(QStringLiteral("mnuStart")), &QAction::triggered, this, &frmMain::mnuStart_Click);
    connect(MenuItem(QStringLiteral("mnuALL")), &QAction::triggered, this, &frmMain::mnuALL_Click);
    connect(MenuItem(QStringLiteral("mnuInstall")), &QAction::triggered, this, &frmMain::mnuInstall_Click);
    connect(MenuItem(QStringLiteral("mnuGuide")), &QAction::triggered, this, &frmMain::mnuGuide_Click);
    connect(MenuItem(QStringLiteral("mnuAbout")), &QAction::triggered, this, &frmMain::mnuAbout_Click);
    // The four kinds and the urban mode are checkable items: a click turns their check mark over,
    // which is what ToggleCheck does for code that flips one.
}

QAction *frmMain::MenuItem(const QString &menuItemName) const
{
    // The search is recursive: the actions belong to the menus, and the menus to the menu bar. An
    // unknown name gives null, which IsChecked reads as unchecked.
    return menuBar()->findChild<QAction *>(menuItemName);
}

bool frmMain::IsChecked(const QString &menuItemName) const
{
    const QAction *item = MenuItem(menuItemName);
    return item && item->isChecked();
}

QString frmMain::SelectedMapName() const
{
    const QListWidgetItem *item = m_dirList->currentItem();
    return item ? item->text() : QString();
}

void frmMain::ToggleCheck(QAction *menuItem)
{
    // setChecked emits toggled but not triggered, so flipping a mark from code does not run a
    // handler connected to triggered.
    menuItem->setChecked(!menuItem->isChecked());
}

void frmMain::Load()
{
    StartUp();
    // Set when StartUp found no game directory; showing the main window then would put it beside
    // the not-found window.
    if (!m_notFound)
        show();
}

// Runs at load and again when frmChangePath stores a new directory, so it must cope with a list
// that is already filled. Without a directory it stops before touching the list or the archives.
void frmMain::StartUp()
{
    StartUpPreparation();
    m_gameDirectory = QueryGameDirectory();
    if (m_gameDirectory.isEmpty()) {
        showNotFound();
        hide();
        return;
    }
    m_dirList->clear();
    // Comes before the archives are collected and opened. Its counterpart GiveBack runs as the
    // closing step set in the constructor.
    m_archiveScan.Hide(m_gameDirectory);
    // The first callback adds an opened archive's maps to the list; the second reports the path of
    // one that would not open.
    ArchiveScan::Open(
        ArchiveScan::Collect(m_gameDirectory), [this](uint32_t archive) { ListArchiveMaps(archive, m_dirList); },
        [this](const QString &path) {
            ShowMessage(this, {QStringLiteral("Visual Prospectra"), QStringLiteral("Error opening ") + path,
                               MessageIcon::None});
        });
    // Selecting the row fires currentRowChanged, so the first map's stored survey is shown without
    // a click.
    if (m_dirList->count() > 0)
        m_dirList->setCurrentRow(0);
}

// Survey pictures left behind by an interrupted survey go; stored results in "Archive" stay.
void frmMain::StartUpPreparation()
{
    // When the folder already exists mkdir just returns false, which is fine here.
    QDir(WorkDirectory()).mkdir(QStringLiteral("Archive"));
    Search_ leftovers;
    // No mode is given, so the search does not descend into subdirectories; with "Rec" it would
    // also find, and the loop below delete, the pictures in "Archive".
    leftovers.TrouveFichier(WorkDirectory(), QStringLiteral("tga"));
    for (int i = 0; i < leftovers.Files.ListCount(); ++i)
        QFile::remove(leftovers.Files.List(i).toString());
}

void frmMain::showNotFound()
{
    // Held in a QPointer, which turns null once the window is deleted, so the test in Load cannot
    // meet a dangling pointer.
    m_notFound = new frmNotFound(this);
    m_notFound->show();
}

void frmMain::ListArchiveMaps(uint32_t archive, QListWidget *list)
{
    // Each name goes in at its sorted position among the rows present at that moment, so the list
    // stays in order across archives. A name found in two archives is listed twice.
    for (const QString &name : ArchiveMapNames(archive)) {
        const int row = SortedInsertPosition(
            list->count(), [list](int i) { return list->item(i)->text(); }, name);
        list->insertItem(row, name);
    }
}

void frmMain::ClearImage()
{
    m_picture1->Clear(QSize(305, 289));
}

void frmMain::RefreshPicture()
{
    // What the frame takes beyond the contents. Adding it back makes the contents exactly
    // picture-sized: with 2 pixels of frame on each side, a 100 x 80 picture needs a box of 104 x
    // 84. Negative record sizes count as 0.
    const QSize border = m_picture1->size() - m_picture1->contentsRect().size();
    const QSize size(std::max(m_picture.Width, 0), std::max(m_picture.Height, 0));
    m_picture1->resize(border + size);
    QPainter painter(&m_picture1->NewSurface(size));
    DrawPicture(painter, m_picture);
    // Finishes painting on the surface before the box is asked to repaint; the painter itself
    // would otherwise live to the end of the method.
    painter.end();
    m_picture1->update();
}

void frmMain::Load_Picture(const QString &fileName)
{
    // Hidden until the end, so that the cleared, resized and shifted stages in between are not
    // seen.
    m_picture1->hide();
    m_label2->setText(SelectedMapName() + QStringLiteral(" geological survey"));
    ClearImage();
    LoadPictureFile(fileName, m_picture, m_picture1);
    RefreshPicture();
    AdjustScrollBars();
    // Must follow AdjustScrollBars: setting the bars back to 0 runs the scroll handlers, which
    // shift the box by the old offset. Moving it first would leave it displaced by that amount.
    // The move also covers the first picture, when the box still stands at its initial 280, 240.
    m_picture1->move(0, 0);
    m_picture1->show();
}

// Fits both bars to the box and viewport sizes and returns the view to the top left. Form_Resize
// calls it too, so resizing the window also resets the scroll position.
void frmMain::AdjustScrollBars()
{
    const ScrollRange vertical = ScrollRangeFor(m_picture1->height(), m_picture2->height());
    m_vScroll->setMaximum(vertical.maximum);
    m_vScroll->setValue(0);
    const ScrollRange horizontal = ScrollRangeFor(m_picture1->width(), m_picture2->width());
    m_hScroll->setMaximum(horizontal.maximum);
    m_hScroll->setValue(0);
    m_vScroll->setEnabled(vertical.enabled);
    m_hScroll->setEnabled(horizontal.enabled);
    // A page is one viewport; the lower bound of 1 covers a viewport of no height.
    m_vScroll->setPageStep(std::max(m_picture2->height(), 1));
    m_hScroll->setPageStep(std::max(m_picture2->width(), 1));
}

// Moves the tagged controls by the difference from the last value, not to an absolute place: going
// from 16 to 48 adds 16 - 48, so they move up 32 pixels. A tagged vertical bar is left alone, as
// it must not scroll itself away.
void frmMain::ScrollForm_Vert()
{
    const qint16 value = qint16(m_vScroll->value());
    for (QWidget *control : m_client->findChildren<QWidget *>()) {
        const auto *bar = qobject_cast<QScrollBar *>(control);
        if (control->property("Tag").toString() != ScrollTag || (bar && bar->orientation() == Qt::Vertical))
            continue;
        control->move(control->x(), control->y() + m_lastVertical - value);
    }
    // Stored after the loop, since the moves need the old value. It must equal the offset now
    // applied, or the next scroll starts from the wrong place.
    m_lastVertical = value;
}

// The same for the x direction: going back from 48 to 0 adds 48, which brings the controls back to
// the right. Here horizontal bars are the ones left out.
void frmMain::ScrollForm_Hori()
{
    const qint16 value = qint16(m_hScroll->value());
    for (QWidget *control : m_client->findChildren<QWidget *>()) {
        const auto *bar = qobject_cast<QScrollBar *>(control);
        if (control->property("Tag").toString() != ScrollTag || (bar && bar->orientation() == Qt::Horizontal))
            continue;
        control->move(control->x() + m_lastHorizontal - value, control->y());
    }
    m_lastHorizontal = value;
}

// Copies m_geometry to the controls. The constructor uses it with the starting values, Form_Resize
// with those LayOutMain has just worked out.
void frmMain::applyGeometry()
{
    m_dirList->setGeometry(m_geometry.DirList);
    m_picture2->setGeometry(m_geometry.Picture2);
    m_vScroll->setGeometry(m_geometry.VScroll1);
    m_hScroll->setGeometry(m_geometry.HScroll1);
    m_legend->setGeometry(m_geometry.Legend);
}

void frmMain::Form_Resize()
{
    // A minimised window keeps its layout; restoring it lays it out again.
    if (isMinimized())
        return;
    // The geometry is applied whatever the result, but the scroll bars are refitted only after a
    // complete layout, since their ranges come from the viewport's size.
    const bool complete = LayOutMain(m_geometry, m_client->width(), m_client->height());
    applyGeometry();
    if (complete)
        AdjustScrollBars();
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Watching the client widget rather than the window gives sizes without the menu bar. The
    // event is still passed on, so the widget handles its resize as usual.
    if (watched == m_client && event->type() == QEvent::Resize)
        Form_Resize();
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Accepting the event merely closes the window; this call is what runs the closing steps and
    // ends the program.
    EndProgram(0);
    event->accept();
}

void frmMain::mnuInstall_Click()
{
    frmChangePath window(this);
    // Blocks until the dialog closes. On OK the dialog calls StartUp on this window while it is
    // itself still open.
    window.exec();
}

void frmMain::DirList_DblClick()
{
    // The click has already made its item current, so the survey runs on the map that was
    // double-clicked.
    mnuStart_Click();
}

// The surveys, the stored pictures and the help windows are hooked in here: mnuStart_Click surveys the
// selected map (also on a double click), mnuALL_Click every map, DirList_Click shows the stored picture of
// the selected map or hides Picture1, mnuGuide_Click and mnuAbout_Click open the help windows.

void frmMain::mnuStart_Click()
{
    SurveySelectedMap(*this);
}

void frmMain::mnuALL_Click()
{
    SurveyAllMaps(*this);
}

void frmMain::DirList_Click()
{
    // Reached from currentRowChanged, so the keyboard and StartUp's own selection lead here as
    // well as the mouse. Clicking the row that is already current does not.
    ShowStoredSurvey(*this);
}

void frmMain::mnuGuide_Click()
{
    // The window lives on the stack, which works because exec returns after it has closed; with
    // show it would be destroyed at once.
    frmHelp window(this);
    window.exec();
}

void frmMain::mnuAbout_Click()
{
    frmCredits window(this);
    window.exec();
}
