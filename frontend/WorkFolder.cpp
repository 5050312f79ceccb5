#include "frontend/WorkFolder.h"

#include "frontend/FileSystem.h"

#include "base/InstallLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

using namespace prospectra;

namespace {

bool inGroup(gid_t group)
{
    if (getegid() == group)
        return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(size_t(count), 0);
    const int got = getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[size_t(i)] == group)
            return true;
    return false;
}

} // namespace

bool IsWritableDirectory(const QString &directory)
{
    struct stat info {};
    const QByteArray path = QFile::encodeName(directory);
    if (::stat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    const mode_t needed = info.st_uid == geteuid() ? S_IWUSR : inGroup(info.st_gid) ? S_IWGRP : S_IWOTH;
    // access() still has its say: it knows of read-only mounts, which the bits do not show.
    return (info.st_mode & needed) != 0 && ::access(path.constData(), W_OK | X_OK) == 0;
}

QString WorkDirectory()
{
    // An installation's folders belong to whoever installed it: a front-end run by root from /usr/bin
    // must not fill that folder, though root may write there.
    const QString program = ProgramDirectory();
    if (IsWritableDirectory(program) && ShareDirectory() == program)
        return program;
    const QString work = JoinPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                                  QStringLiteral("prospectra"));
    QDir().mkpath(work);
    return work;
}

QString ShareDirectory()
{
    const QString program = ProgramDirectory();
    const std::string_view data = prospectra::kDataFolderFromProgram;
    const QString installed = QDir::cleanPath(JoinPath(program, QString::fromLatin1(data.data(), qsizetype(data.size()))));
    return QFileInfo(installed).isDir() ? installed : program;
}

QString SurveyScriptSearchPath(const QString &inheritedPath)
{
    const QString program = ProgramDirectory();
    return inheritedPath.isEmpty() ? program : program + QLatin1Char(':') + inheritedPath;
}
