#pragma once
// The archive scan and the start-up clean-up look for files by the end of their names.
#include <QString>
#include <QStringList>

// Full paths of the files directly in the directory whose names end in the extension, compared without
// regard to case ("hpi" also finds "xhpi"), in the order the directory lists them. Subdirectories are
// neither searched nor listed.
QStringList findFiles(const QString &directory, const QString &extension);
