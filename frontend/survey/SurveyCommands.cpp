/*
 * Connects the main window with the survey runners and the stored results. The options are read
 * from the window's check marks at the moment of the call.
 */
#include "survey/SurveyCommands.h"

#include "PictureBox.h"
#include "archives/ResultArchive.h"
#include "MainWindow.h"
#include "survey/AllMapsSurvey.h"
#include "survey/SingleSurvey.h"

#include <QFile>

SurveyOptions OptionsOf(const MainWindow &main) {
    SurveyOptions options;
    options.ReclaimM = main.isChecked(QStringLiteral("mnuReclaimM"));
    options.Metal = main.isChecked(QStringLiteral("mnuMetal"));
    options.Geos = main.isChecked(QStringLiteral("mnuGeos"));
    options.ReclaimE = main.isChecked(QStringLiteral("mnuReclaimE"));
    options.Urban = main.isChecked(QStringLiteral("mnuUrban"));
    return options;
}

void SurveySelectedMap(MainWindow &main) {
    SingleSurvey survey(main);
    // The runner is a local object, which is enough because Run returns only after its window has
    // closed.
    survey.Run();
}

void SurveyAllMaps(MainWindow &main) {
    AllMapsSurvey survey(main);
    survey.Run();
}

void ShowStoredSurvey(MainWindow &main) {
    const QString map = main.selectedMapName();
    if (map.isEmpty())
        return;
    switch (ExtractStoredPicture(map)) {
    case StoredPicture::None:
        main.pictureView()->hide();
        break;
    // On a failed extraction the picture box stays as it was, while a map without a stored picture
    // hides it.
    case StoredPicture::Failed:
        break;
    case StoredPicture::Extracted:
        main.loadPicture(ViewingCopyPath(map));
        QFile::remove(ViewingCopyPath(map));
        break;
    }
}
