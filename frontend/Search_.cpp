#include "Search_.h"

#include "Platform.h"

#include <QCoreApplication>

void Search_::TrouveFichier(const QString &strPath_Search, const QString &strExtension, const QString &sMode)
{
    Files.New_Array(QStringLiteral("s"));
    m_directories.New_Array(QStringLiteral("s"));
    m_mode = sMode;
    const QString extension = strExtension.section(QLatin1Char('|'), 0, 0);

    m_directories.AddItem(strPath_Search);
    while (m_directories.ListCount() > 0) {
        scanDirectory(m_directories.List(0).toString(), QStringLiteral("*.*"));
        m_directories.RemoveItem(0);
    }
    keepExtension(extension);
}

// Every entry matches the pattern "*.*" on the original platform, names without a dot included, so
// the pattern selects nothing here.
void Search_::scanDirectory(const QString &directory, const QString &)
{
    QString base = directory.trimmed();
    if (!base.endsWith(QLatin1Char('/')) && !base.endsWith(QLatin1Char('\\')))
        base += QLatin1Char('/');
    for (const DirectoryEntry &entry : DirectoryEntries(base)) {
        QCoreApplication::processEvents();
        // Names are taken as they are: a name here may end in a space, which the original could not hold.
        const QString &name = entry.name;
        if (!entry.isDirectory)
            Files.AddItem(base + name);
        else if (!name.startsWith(QLatin1Char('.')) && m_mode == QLatin1String("Rec"))
            m_directories.AddItem(base + name + QLatin1Char('/'));
    }
}

// The original restarts from the first entry after each removal; the entries it keeps, and their
// order, are the same as with this single pass.
void Search_::keepExtension(const QString &extension)
{
    for (int i = 0; i < Files.ListCount();) {
        const QString entry = Files.List(i).toString();
        if (!entry.isEmpty() && entry.right(3).compare(extension, Qt::CaseInsensitive) != 0)
            Files.RemoveItem(i);
        else
            ++i;
    }
}
