#pragma once
// Finds the files of a directory, optionally of all its subdirectories, whose names end in an extension.
#include "Easy_Array.h"

class Search_ {
public:
    // Full paths of the files found by the last TrouveFichier, in the order found.
    Easy_Array Files;

    // strExtension is compared with the last three characters of each name, without regard to case;
    // only its text before a first "|" counts. sMode "Rec" descends into subdirectories, breadth first.
    void TrouveFichier(const QString &strPath_Search, const QString &strExtension, const QString &sMode = QString());

private:
    void scanDirectory(const QString &directory, const QString &pattern);
    void keepExtension(const QString &extension);

    Easy_Array m_directories;
    QString m_mode;
};
