#include "MainWindow.h"

#include "AboutDialog.h"
#include "ChangePathDialog.h"
#include "Dialogs.h"
#include "FindFiles.h"
#include "GameDirectory.h"
#include "HelpDialog.h"
#include "LegendFrame.h"
#include "MapNames.h"
#include "PictureBox.h"
#include "Platform.h"
#include "WorkFolder.h"
#include "ProgramEnd.h"
#include "ProgressDialog.h"
#include "archives/ResultArchive.h"
#include "gallery/Gallery.h"
#include "gallery/GalleryExport.h"
#include "survey/SurveyFiles.h"
#include "survey/SurveyTotals.h"
#include "survey/AllMapsSurvey.h"
#include "survey/MapSurvey.h"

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
#include <QProgressDialog>
#include <QScrollBar>
#include <QTimer>

namespace {

const QString ScrollTag = QStringLiteral("SCROLL");

void showBatchStartFailure(QWidget *parent)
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
    connect(m_mapList, &QListWidget::itemDoubleClicked, this, &MainWindow::surveySelectedMap);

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

// The object names are the menu items' names in the form program; tests find the items by them.
QAction *MainWindow::addMenuAction(QMenu *menu, const char *name, const QString &caption, bool checked)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(checked || QLatin1String(name) == QLatin1String("mnuUrban"));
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

    // The four kinds and the urban mode are checkable items: a click turns their check mark over.
    QMenu *options = menuBar()->addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    m_metalAction = addMenuAction(options, "mnuMetal", QStringLiteral("Metal Patches"), true);
    m_geosAction = addMenuAction(options, "mnuGeos", QStringLiteral("Geo Vents"), true);
    m_reclaimMetalAction = addMenuAction(options, "mnuReclaimM", QStringLiteral("Reclaimable Metal"), true);
    m_reclaimEnergyAction = addMenuAction(options, "mnuReclaimE", QStringLiteral("Reclaimable Energy"), true);
    m_urbanAction = addMenuAction(options, "mnuUrban", QStringLiteral("Urban Map Mode"));
    m_startPositionsAction = addMenuAction(options, "mnuStartPositions", QStringLiteral("Show start positions"), true);
    connect(m_startPositionsAction, &QAction::toggled, this, &MainWindow::refreshPicture);
    connect(addMenuAction(options, "mnuInstall", QStringLiteral("Change TA install Path")), &QAction::triggered,
            this, &MainWindow::changeGamePath);

    QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(addMenuAction(help, "mnuGuide", QStringLiteral("User Guide")), &QAction::triggered, this,
            &MainWindow::showUserGuide);
    connect(addMenuAction(help, "mnuAbout", QStringLiteral("About")), &QAction::triggered, this,
            &MainWindow::showAbout);
}

SurveyOptions MainWindow::surveyOptions() const
{
    SurveyOptions options;
    options.ReclaimM = m_reclaimMetalAction->isChecked();
    options.Metal = m_metalAction->isChecked();
    options.Geos = m_geosAction->isChecked();
    options.ReclaimE = m_reclaimEnergyAction->isChecked();
    options.Urban = m_urbanAction->isChecked();
    return options;
}

QString MainWindow::selectedMapName() const
{
    const QListWidgetItem *item = m_mapList->currentItem();
    return item ? item->text() : QString();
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
                               QMessageBox::NoIcon});
        });
    if (m_mapList->count() > 0)
        m_mapList->setCurrentRow(0);
}

// Survey pictures left behind by an interrupted survey go; stored results in "Archive" stay.
void MainWindow::removeLeftoverPictures()
{
    QDir(WorkDirectory()).mkdir(QStringLiteral("Archive"));
    for (const QString &leftover : findFiles(WorkDirectory(), QStringLiteral("tga")))
        QFile::remove(leftover);
}

void MainWindow::showNotFound()
{
    m_notFoundDialog = new NotFoundDialog;
    connect(m_notFoundDialog, &QDialog::accepted, this, [this] {
        show();
        startUp();
    });
    connect(m_notFoundDialog, &QDialog::rejected, this, [] { EndProgram(0); });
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
    if (m_startPositionsAction->isChecked() && !m_startPositions.isEmpty())
        painter.drawImage(0, 0, DrawStartRings(PictureImage(m_picture), m_startPositions));
    else
        DrawPicture(painter, m_picture);
    painter.end();
    m_pictureView->update();
}

void MainWindow::showMapDetails(const QString &map, const std::optional<QByteArray> &totals)
{
    m_legend->showTotals(totals ? SurveyTotals::FromLines(*totals) : SurveyTotals());
    applyGeometry();
    m_startPositions.clear();
    if (const std::optional<QByteArray> ota = ReadMapOta(ArchiveScan::Collect(m_gameDirectory), map))
        m_startPositions = ParseStartPositions(*ota, QSize(m_picture.Width, m_picture.Height));
    refreshPicture();
}

void MainWindow::loadPicture(const QString &fileName)
{
    m_pictureView->hide();
    m_titleLabel->setText(selectedMapName() + QStringLiteral(" geological survey"));
    clearPicture();
    LoadPictureFile(fileName, m_picture,
                    {[this](QMessageBox::Icon icon, const QString &title, const QString &text) {
                         ShowMessage(m_pictureView, {title, text, icon});
                     },
                     [this] { return ChoosePaletteFile(m_pictureView); }});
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
    // The legend keeps its place and grows to the right when its texts need more room.
    QRect legend = m_geometry.Legend;
    legend.setWidth(std::max(legend.width(), m_legend->minimumWidth()));
    m_legend->setGeometry(legend);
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
    ChangePathDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        startUp();
}

void MainWindow::surveySelectedMap()
{
    const SurveyOptions options = surveyOptions();
    const QString map = selectedMapName();
    if (m_mapList->count() == 0 || map.isEmpty() || !options.AnyKind())
        return;
    MapSurvey survey(map, options);
    ProgressDialog progress(ProgressDialog::Bars::Jobs, this);
    connect(&survey, &MapSurvey::progressed, &progress, &ProgressDialog::showJob);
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
    if (!survey.start()) {
        showBatchStartFailure(this);
        return;
    }
    m_surveyMenu->setEnabled(false);
    progress.exec();
    m_surveyMenu->setEnabled(true);
    m_mapList->setEnabled(true);
}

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
    connect(&survey, &AllMapsSurvey::finished, this, [this, &survey, &progress] {
        m_mapList->setEnabled(true);
        ShowMessage(&progress,
                    {QStringLiteral("Wheew!"), QStringLiteral("Geological Survey finished!"), QMessageBox::Warning});
        if (!survey.failures().isEmpty())
            ShowMessage(&progress, {QStringLiteral("Visual Prospectra"), SurveyFailuresText(survey.failures()),
                                    QMessageBox::Critical});
        progress.finish();
    });
    connect(&survey, &AllMapsSurvey::startFailed, this, [&progress] {
        showBatchStartFailure(&progress);
        progress.finish();
    });
    connect(&progress, &ProgressDialog::cancelRequested, &survey, &AllMapsSurvey::cancel);
    m_mapList->setEnabled(false);
    // The survey starts once the window is up.
    QTimer::singleShot(100, &survey, &AllMapsSurvey::start);
    progress.exec();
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
        m_legend->showTotals(SurveyTotals());
        applyGeometry();
        break;
    case StoredPicture::Failed:
        break;
    case StoredPicture::Extracted:
        loadPicture(ViewingCopyPath(map));
        QFile::remove(ViewingCopyPath(map));
        showMapDetails(map, ReadStoredTotals(map));
        break;
    }
}

void MainWindow::exportGallery()
{
    if (m_mapList->count() == 0)
        return;
    const QString folder = BrowseForFolder(this, QStringLiteral("Choose an empty or new folder for the gallery"));
    if (folder.isEmpty())
        return;
    QStringList listed;
    for (int row = 0; row < m_mapList->count(); ++row)
        listed << m_mapList->item(row)->text();
    QProgressDialog progress(QStringLiteral("Writing the gallery ..."), QString(), 0, 1, this);
    progress.setObjectName(QStringLiteral("galleryProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    const QList<GalleryMap> maps =
        StoredGalleryMaps(listed, ArchiveScan::Collect(m_gameDirectory), m_startPositionsAction->isChecked());
    const GalleryResult result = WriteGallery(folder, maps, [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
    });
    progress.reset();
    const QString title = QStringLiteral("Export gallery");
    switch (result) {
    case GalleryResult::Written:
        ShowMessage(this, {title, QStringLiteral("The gallery of %1 maps is in %2.").arg(maps.size()).arg(folder),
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
