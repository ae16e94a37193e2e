/*
 * Builds the text keys by which two names of one file compare equal. Where stat works, the key
 * comes from the file's status; otherwise it is a resolved path. The differing prefixes keep one
 * kind of key from matching another, so a file's key changes once it is created.
 */
#include "common/fileidentity.h"

#include <QDir>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace FileIdentity {

namespace {

// The path a file that does not exist would be created at: the symlinks followed as far as
// they lead, then the folder's canonical path and the name.
QString createdPath(const QString &path)
{
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    // The bound ends the walk when links form a cycle.
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    // The canonical path is empty when the folder does not exist, which leaves only the cleaned
    // absolute path.
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : folder + u'/' + info.fileName();
}

} // namespace

#ifndef Q_OS_WIN
Identity ofStatus(const struct stat &status)
{
    // Inode numbers are unique only within one device, so both go in.
    return {QStringLiteral("inode %1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino)),
            S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)};
}

Identity ofMissing(const struct stat &folder, const QByteArray &name)
{
    // The name is appended after arg(), so a "%1" in it stays as written.
    return {QStringLiteral("in %1: ").arg(ofStatus(folder).key) + QFile::decodeName(name)};
}
#endif

Identity ofPath(const QString &path)
{
#ifndef Q_OS_WIN
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        return ofStatus(status);
#else
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty())
        return {QStringLiteral("path ") + canonical.toCaseFolded()};
#endif
    return {QStringLiteral("path ") + createdPath(path)};
}

Identity ofDescriptor(int descriptor)
{
#ifndef Q_OS_WIN
    struct stat status;
    if (::fstat(descriptor, &status) == 0)
        return ofStatus(status);
#else
    Q_UNUSED(descriptor);
#endif
    return {};
}

} // namespace FileIdentity
