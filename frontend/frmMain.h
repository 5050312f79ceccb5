#pragma once
// The main window: the map list on the left, the survey picture in a scrollable view with its legend
// on the right, and the menus. Loading it runs the start-up; closing it ends the program.
#include "Easy_Array.h"
#include "MainLayout.h"
#include "archives/ArchiveScan.h"
#include "frmNotFound.h"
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

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The window's load: runs the start-up and shows the window unless the not-found window took over.
    void Load();
    void StartUp();
    void ListArchiveMaps(uint32_t archive, QListWidget *list);

    void ClearImage();
    void RefreshPicture();
    void Load_Picture(const QString &fileName);
    void AdjustScrollBars();
    void ScrollForm_Vert();
    void ScrollForm_Hori();
    void ToggleCheck(QAction *menuItem);

    // What the survey runners read and fill.
    QString GameDirectory() const { return m_gameDirectory; }
    QListWidget *DirList() const { return m_dirList; }
    QString SelectedMapName() const;
    bool IsChecked(const QString &menuItemName) const;
    QAction *MenuItem(const QString &menuItemName) const;
    QMenu *mnuAnalyse() const { return m_mnuAnalyse; }
    Easy_Array Jobs;
    qint16 JobCount = 0;
    qint16 JobIndex = 0;

    PictureRecord &Picture() { return m_picture; }
    PictureBox *Picture1() const { return m_picture1; }
    QLabel *Label2() const { return m_label2; }
    frmNotFound *NotFoundWindow() const { return m_notFound; }

public slots:
    // Menu commands of the surveys, the map list's selection handler and the help windows.
    void mnuStart_Click();
    void mnuALL_Click();
    void DirList_Click();
    void DirList_DblClick();
    void mnuInstall_Click();
    void mnuGuide_Click();
    void mnuAbout_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void applyGeometry();
    void Form_Resize();
    void StartUpPreparation();
    void showNotFound();

    QString m_gameDirectory;
    ArchiveScan m_archiveScan;
    PictureRecord m_picture;
    MainGeometry m_geometry;
    qint16 m_lastVertical = 0;
    qint16 m_lastHorizontal = 0;

    QWidget *m_client = nullptr;
    QListWidget *m_dirList = nullptr;
    QLabel *m_label2 = nullptr;
    QWidget *m_picture2 = nullptr;
    PictureBox *m_picture1 = nullptr;
    QScrollBar *m_vScroll = nullptr;
    QScrollBar *m_hScroll = nullptr;
    LegendFrame *m_legend = nullptr;
    QMenu *m_mnuAnalyse = nullptr;
    QPointer<frmNotFound> m_notFound;
};
