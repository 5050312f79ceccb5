#include "survey/SurveyCommands.h"

#include "PictureBox.h"
#include "archives/ResultArchive.h"
#include "frmMain.h"
#include "survey/AllMapsSurvey.h"
#include "survey/SingleSurvey.h"

#include <QFile>

SurveyOptions OptionsOf(const frmMain &main) {
    SurveyOptions options;
    options.ReclaimM = main.IsChecked(QStringLiteral("mnuReclaimM"));
    options.Metal = main.IsChecked(QStringLiteral("mnuMetal"));
    options.Geos = main.IsChecked(QStringLiteral("mnuGeos"));
    options.ReclaimE = main.IsChecked(QStringLiteral("mnuReclaimE"));
    options.Urban = main.IsChecked(QStringLiteral("mnuUrban"));
    return options;
}

void SurveySelectedMap(frmMain &main) {
    SingleSurvey survey(main);
    survey.Run();
}

void SurveyAllMaps(frmMain &main) {
    AllMapsSurvey survey(main);
    survey.Run();
}

void ShowStoredSurvey(frmMain &main) {
    const QString map = main.SelectedMapName();
    if (map.isEmpty())
        return;
    switch (ExtractStoredPicture(map)) {
    case StoredPicture::None:
        main.Picture1()->hide();
        break;
    case StoredPicture::Failed:
        break;
    case StoredPicture::Extracted:
        main.Load_Picture(ViewingCopyPath(map));
        QFile::remove(ViewingCopyPath(map));
        break;
    }
}
