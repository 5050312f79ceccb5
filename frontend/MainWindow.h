#pragma once
// The main window: the map list on the left, the survey picture in a scrollable view with its legend
// on the right, and the menus. Loading it runs the start-up; closing it ends the program.
#include "MainLayout.h"
#include "archives/ArchiveScan.h"
#include "NotFoundDialog.h"
#include "frontend/pictures/PictureRecord.h"

#include <QMainWindow>
#include <QPointer>

#include <cstdint>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QScrollBar;
class LegendFrame;
class PictureBox;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The window's load: runs the start-up and shows the window unless the not-found window took over.
    void load();
    void startUp();
    void listArchiveMaps(uint32_t archive, QListWidget *list);

    void clearPicture();
    void refreshPicture();
    void loadPicture(const QString &fileName);
    void adjustScrollBars();
    void scrollVertically();
    void scrollHorizontally();
    void toggleCheck(QAction *menuItem);

    // What the survey runners read and fill.
    QString gameDirectory() const { return m_gameDirectory; }
    QListWidget *mapList() const { return m_mapList; }
    QString selectedMapName() const;
    bool isChecked(const QString &menuItemName) const;
    QAction *menuAction(const QString &menuItemName) const;
    QMenu *surveyMenu() const { return m_surveyMenu; }

    PictureRecord &picture() { return m_picture; }
    PictureBox *pictureView() const { return m_pictureView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    NotFoundDialog *notFoundDialog() const { return m_notFoundDialog; }

public slots:
    // Menu commands of the surveys, the map list's selection handler and the help windows.
    void surveySelectedMap();
    void surveyAllMaps();
    void showStoredSurvey();
    void surveyOnDoubleClick();
    void changeGamePath();
    void showUserGuide();
    void showAbout();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void applyGeometry();
    void layOutControls();
    void removeLeftoverPictures();
    void showNotFound();

    QString m_gameDirectory;
    ArchiveScan m_archiveScan;
    PictureRecord m_picture;
    MainGeometry m_geometry;
    qint16 m_lastVertical = 0;
    qint16 m_lastHorizontal = 0;

    QWidget *m_client = nullptr;
    QListWidget *m_mapList = nullptr;
    QLabel *m_titleLabel = nullptr;
    QWidget *m_viewport = nullptr;
    PictureBox *m_pictureView = nullptr;
    QScrollBar *m_verticalBar = nullptr;
    QScrollBar *m_horizontalBar = nullptr;
    LegendFrame *m_legend = nullptr;
    QMenu *m_surveyMenu = nullptr;
    QPointer<NotFoundDialog> m_notFoundDialog;
};
