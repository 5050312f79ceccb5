#include "MainWindow.h"

#include "Dialogs.h"
#include "GameDirectory.h"
#include "LegendFrame.h"
#include "MapNames.h"
#include "PictureBox.h"
#include "Platform.h"
#include "ProgramEnd.h"
#include "FindFiles.h"
#include "survey/SurveyCommands.h"
#include "ChangePathDialog.h"
#include "AboutDialog.h"
#include "HelpDialog.h"
#include "NotFoundDialog.h"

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

const QString ScrollTag = QStringLiteral("SCROLL");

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

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Visual Prospectra Beta 1.2"));
    buildControls();
    buildMenus();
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
    label1->setGeometry(8, 8, 177, 17);

    m_mapList = new QListWidget(m_client);
    m_mapList->setObjectName(QStringLiteral("DirList"));
    m_mapList->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_mapList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            showStoredSurvey();
    });
    connect(m_mapList, &QListWidget::itemDoubleClicked, this, &MainWindow::surveyOnDoubleClick);

    m_titleLabel = new QLabel(QStringLiteral("Maps Analysis"), m_client);
    m_titleLabel->setObjectName(QStringLiteral("Label2"));
    m_titleLabel->setGeometry(192, 8, 505, 17);

    m_viewport = new QWidget(m_client);
    m_viewport->setObjectName(QStringLiteral("Picture2"));
    m_viewport->setAutoFillBackground(true);
    QPalette grey = m_viewport->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    m_viewport->setPalette(grey);

    m_pictureView = new PictureBox(m_viewport);
    m_pictureView->setObjectName(QStringLiteral("Picture1"));
    m_pictureView->setProperty("Tag", ScrollTag);
    // The box's own face, not the viewport's grey, so that an empty box shows where it is.
    QPalette face = m_pictureView->palette();
    face.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    m_pictureView->setPalette(face);
    m_pictureView->setGeometry(280, 240, 109, 101);

    m_verticalBar = new QScrollBar(Qt::Vertical, m_client);
    m_verticalBar->setObjectName(QStringLiteral("VScroll1"));
    m_horizontalBar = new QScrollBar(Qt::Horizontal, m_client);
    m_horizontalBar->setObjectName(QStringLiteral("HScroll1"));
    for (QScrollBar *bar : {m_verticalBar, m_horizontalBar}) {
        bar->setRange(0, 0);
        bar->setSingleStep(16);
        bar->setPageStep(128);
    }
    connect(m_verticalBar, &QScrollBar::valueChanged, this, &MainWindow::scrollVertically);
    connect(m_horizontalBar, &QScrollBar::valueChanged, this, &MainWindow::scrollHorizontally);

    m_legend = new LegendFrame(m_client);
    applyGeometry();
    // Only now: the layout on resize needs every control.
    m_client->installEventFilter(this);
    setTabOrder(m_mapList, m_verticalBar);
    m_mapList->setFocus();
}

void MainWindow::buildMenus()
{
    auto addItems = [this](QMenu *menu, const auto &items) {
        for (const MenuItemDefinition &item : items) {
            QAction *action = menu->addAction(QString::fromLatin1(item.caption));
            action->setObjectName(QString::fromLatin1(item.name));
            action->setCheckable(item.checkable);
            action->setChecked(item.checked);
        }
    };
    m_surveyMenu = menuBar()->addMenu(QStringLiteral("Survey"));
    m_surveyMenu->setObjectName(QStringLiteral("mnuAnalyse"));
    addItems(m_surveyMenu, surveyItems);
    QMenu *options = menuBar()->addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    addItems(options, optionItems);
    QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    addItems(help, helpItems);

    menuAction(QStringLiteral("mnuStart"))->setShortcut(QKeySequence(Qt::Key_F5));
    connect(menuAction(QStringLiteral("mnuStart")), &QAction::triggered, this, &MainWindow::surveySelectedMap);
    connect(menuAction(QStringLiteral("mnuALL")), &QAction::triggered, this, &MainWindow::surveyAllMaps);
    connect(menuAction(QStringLiteral("mnuInstall")), &QAction::triggered, this, &MainWindow::changeGamePath);
    connect(menuAction(QStringLiteral("mnuGuide")), &QAction::triggered, this, &MainWindow::showUserGuide);
    connect(menuAction(QStringLiteral("mnuAbout")), &QAction::triggered, this, &MainWindow::showAbout);
    // The four kinds and the urban mode are checkable items: a click turns their check mark over,
    // which is what ToggleCheck does for code that flips one.
}

QAction *MainWindow::menuAction(const QString &menuItemName) const
{
    return menuBar()->findChild<QAction *>(menuItemName);
}

bool MainWindow::isChecked(const QString &menuItemName) const
{
    const QAction *item = menuAction(menuItemName);
    return item && item->isChecked();
}

QString MainWindow::selectedMapName() const
{
    const QListWidgetItem *item = m_mapList->currentItem();
    return item ? item->text() : QString();
}

void MainWindow::toggleCheck(QAction *menuItem)
{
    menuItem->setChecked(!menuItem->isChecked());
}

void MainWindow::load()
{
    startUp();
    if (!m_notFoundDialog)
        show();
}

void MainWindow::startUp()
{
    removeLeftoverPictures();
    m_gameDirectory = QueryGameDirectory();
    if (m_gameDirectory.isEmpty()) {
        showNotFound();
        hide();
        return;
    }
    m_mapList->clear();
    m_archiveScan.Hide(m_gameDirectory);
    ArchiveScan::Open(
        ArchiveScan::Collect(m_gameDirectory), [this](uint32_t archive) { listArchiveMaps(archive, m_mapList); },
        [this](const QString &path) {
            ShowMessage(this, {QStringLiteral("Visual Prospectra"), QStringLiteral("Error opening ") + path,
                               MessageIcon::None});
        });
    if (m_mapList->count() > 0)
        m_mapList->setCurrentRow(0);
}

// Survey pictures left behind by an interrupted survey go; stored results in "Archive" stay.
void MainWindow::removeLeftoverPictures()
{
    QDir(ProgramDirectory()).mkdir(QStringLiteral("Archive"));
    for (const QString &leftover : findFiles(ProgramDirectory(), QStringLiteral("tga")))
        QFile::remove(leftover);
}

void MainWindow::showNotFound()
{
    m_notFoundDialog = new NotFoundDialog(this);
    m_notFoundDialog->show();
}

void MainWindow::listArchiveMaps(uint32_t archive, QListWidget *list)
{
    for (const QString &name : ArchiveMapNames(archive)) {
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
    const QSize border = m_pictureView->size() - m_pictureView->contentsRect().size();
    const QSize size(std::max(m_picture.Width, 0), std::max(m_picture.Height, 0));
    m_pictureView->resize(border + size);
    QPainter painter(&m_pictureView->newSurface(size));
    DrawPicture(painter, m_picture);
    painter.end();
    m_pictureView->update();
}

void MainWindow::loadPicture(const QString &fileName)
{
    m_pictureView->hide();
    m_titleLabel->setText(selectedMapName() + QStringLiteral(" geological survey"));
    clearPicture();
    LoadPictureFile(fileName, m_picture, m_pictureView);
    refreshPicture();
    adjustScrollBars();
    m_pictureView->move(0, 0);
    m_pictureView->show();
}

void MainWindow::adjustScrollBars()
{
    const ScrollRange vertical = ScrollRangeFor(m_pictureView->height(), m_viewport->height());
    m_verticalBar->setMaximum(vertical.maximum);
    m_verticalBar->setValue(0);
    const ScrollRange horizontal = ScrollRangeFor(m_pictureView->width(), m_viewport->width());
    m_horizontalBar->setMaximum(horizontal.maximum);
    m_horizontalBar->setValue(0);
    m_verticalBar->setEnabled(vertical.enabled);
    m_horizontalBar->setEnabled(horizontal.enabled);
    m_verticalBar->setPageStep(std::max(m_viewport->height(), 1));
    m_horizontalBar->setPageStep(std::max(m_viewport->width(), 1));
}

void MainWindow::scrollVertically()
{
    const qint16 value = qint16(m_verticalBar->value());
    for (QWidget *control : m_client->findChildren<QWidget *>()) {
        const auto *bar = qobject_cast<QScrollBar *>(control);
        if (control->property("Tag").toString() != ScrollTag || (bar && bar->orientation() == Qt::Vertical))
            continue;
        control->move(control->x(), control->y() + m_lastVertical - value);
    }
    m_lastVertical = value;
}

void MainWindow::scrollHorizontally()
{
    const qint16 value = qint16(m_horizontalBar->value());
    for (QWidget *control : m_client->findChildren<QWidget *>()) {
        const auto *bar = qobject_cast<QScrollBar *>(control);
        if (control->property("Tag").toString() != ScrollTag || (bar && bar->orientation() == Qt::Horizontal))
            continue;
        control->move(control->x() + m_lastHorizontal - value, control->y());
    }
    m_lastHorizontal = value;
}

void MainWindow::applyGeometry()
{
    m_mapList->setGeometry(m_geometry.DirList);
    m_viewport->setGeometry(m_geometry.Picture2);
    m_verticalBar->setGeometry(m_geometry.VScroll1);
    m_horizontalBar->setGeometry(m_geometry.HScroll1);
    m_legend->setGeometry(m_geometry.Legend);
}

void MainWindow::layOutControls()
{
    // A minimised window keeps its layout; restoring it lays it out again.
    if (isMinimized())
        return;
    const bool complete = LayOutMain(m_geometry, m_client->width(), m_client->height());
    applyGeometry();
    if (complete)
        adjustScrollBars();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        layOutControls();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    EndProgram(0);
    event->accept();
}

void MainWindow::changeGamePath()
{
    ChangePathDialog window(this);
    window.exec();
}

void MainWindow::surveyOnDoubleClick()
{
    surveySelectedMap();
}

// The surveys, the stored pictures and the help windows are hooked in here: surveySelectedMap surveys the
// selected map (also on a double click), surveyAllMaps every map, showStoredSurvey shows the stored picture of
// the selected map or hides Picture1, showUserGuide and showAbout open the help windows.

void MainWindow::surveySelectedMap()
{
    SurveySelectedMap(*this);
}

void MainWindow::surveyAllMaps()
{
    SurveyAllMaps(*this);
}

void MainWindow::showStoredSurvey()
{
    ShowStoredSurvey(*this);
}

void MainWindow::showUserGuide()
{
    HelpDialog window(this);
    window.exec();
}

void MainWindow::showAbout()
{
    AboutDialog window(this);
    window.exec();
}
