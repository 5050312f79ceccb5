#pragma once
// Where the front-end keeps its work and where it reads its help files.
//
// The program directory (the folder of the visual-prospectra executable) holds the program's own files in
// the build folder, and there it is also the work folder: "Profile.bat", the survey pictures, the marker
// files and the result folder "Archive". An installed program's folder is read-only, or not the user's, so
// its work moves to a folder of the user's, and its help files come from the installed data folder.
#include <QString>

// The program directory while the user may write into it and it is not an installation's (see
// ShareDirectory); otherwise $XDG_DATA_HOME/prospectra (~/.local/share/prospectra), created when missing.
QString WorkDirectory();

// The folder of "help.html", the about picture and the tune: ../share/prospectra from the program
// directory when that exists (an installation), otherwise the program directory itself (the build folder).
QString ShareDirectory();

// The PATH of a survey's script process: the program directory first, so that the script's "prospectra"
// is the one installed beside this program, then the inherited search path.
QString SurveyScriptSearchPath(const QString &inheritedPath);

// Whether the effective user may create files in the directory. Read from the permission bits, root not
// excepted: a folder marked read-only is never written, whoever runs the program.
bool IsWritableDirectory(const QString &directory);
