/*
 * Stores string values in an INI-style text file that stands in for the registry.
 * SaveRegistryString reads the whole file as lines, lets withValue change or add the single line
 * concerned, and writes everything back. Sections and names are matched without regard to case,
 * and lines that are not concerned keep their text and order.
 */
#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Hive "H" and key path "A\B" give "[H\A\B]".
QString sectionLine(const QString &hive, const QString &keyPath)
{
    return QLatin1Char('[') + hive + QLatin1Char('\\') + keyPath + QLatin1Char(']');
}

bool isSectionLine(const QString &line)
{
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

bool isValueLine(const QString &line, const QString &valueName)
{
    // The first equals sign ends the name, so a value may hold more of them: "Path=a=b" is a line
    // of the value Path.
    const int equals = line.indexOf(QLatin1Char('='));
    return equals >= 0 && line.left(equals).trimmed().compare(valueName, Qt::CaseInsensitive) == 0;
}

QStringList readLines(const QString &path)
{
    // A missing file gives no lines, so the first save starts a new one.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The final line break leaves an empty last piece: "a\nb\n" splits into a, b and "". Kept, it
    // would add a blank line on every save, since saving appends a break itself.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The lines with the value set: replaced in its section, added at the section's end, or a new section.
QStringList withValue(QStringList lines, const QString &section, const QString &valueName, const QString &text)
{
    const QString line = valueName + QLatin1Char('=') + text;
    int start = -1;
    // The first section of the key, the one the library reads.
    for (int i = 0; i < lines.size() && start < 0; ++i)
        if (lines[i].trimmed().compare(section, Qt::CaseInsensitive) == 0)
            start = i;
    if (start < 0) {
        lines << section << line;
        return lines;
    }
    // The section runs up to the next header or the end of the file; a value of the same name in
    // another section must not be touched.
    int end = start + 1;
    while (end < lines.size() && !isSectionLine(lines[end]))
        ++end;
    for (int i = start + 1; i < end; ++i) {
        if (isValueLine(lines[i], valueName)) {
            lines[i] = line;
            return lines;
        }
    }
    // Steps back over blank lines so that the new value joins the others and the gap before the
    // next section stays. With the header at 0, a value at 1, a blank at 2 and the next header at
    // 3, the line goes in at 2.
    while (end > start + 1 && lines[end - 1].trimmed().isEmpty())
        --end;
    lines.insert(end, line);
    return lines;
}

} // namespace

QString RegistryFilePath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/prospectra/registry.ini");
}

void SaveRegistryString(const QString &hive, const QString &keyPath, const QString &valueName, const QString &text)
{
    // A line break would end the value early and let the rest of the text pose as further values.
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return;
    const QString path = RegistryFilePath();
    // The directory must exist first, because QSaveFile creates its temporary file there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QStringList lines = withValue(readLines(path), sectionLine(hive, keyPath), valueName, text);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    // Only the commit puts the new text in place of the old file; until then the old one is
    // intact.
    file.commit();
}
