/*
 * Finds the example reports and reads, writes and lists files for the tests, reporting failure
 * through the returned value alone.
 */
#include "support/testfiles.h"

#include <QDir>
#include <QFile>

namespace TestFiles {

QString example(const QString &name)
{
    return QStringLiteral(TARVEL_EXAMPLES "/") + name;
}

QByteArray read(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as no bytes, the same size as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace TestFiles
