#pragma once

#include <QByteArray>
#include <QString>

#ifndef Q_OS_WIN
struct stat;
#endif

// Which file a path names, so that two paths are known to be one file however they are written:
// through a symlink, a hard link, "..", or a folder reached two ways. A file that exists is
// known by its device and inode; one that does not exist yet by the path that saving would
// create, with every symlink on the way followed, a dangling one too, as saving follows them.
namespace FileIdentity {

struct Identity
{
    QString key;         // the same for every name of one file; empty when unknown
    bool stream = false; // a character device or a FIFO, such as a terminal or a pipe
};

Identity ofPath(const QString &path);

// Of an open descriptor, such as standard input or standard output; no key when it is not open.
Identity ofDescriptor(int descriptor);

#ifndef Q_OS_WIN
// Of the file whose status is given, and of a name not yet in the folder whose status is given:
// the file that saving there would create, known by that folder and the name.
Identity ofStatus(const struct stat &status);
Identity ofMissing(const struct stat &folder, const QByteArray &name);
#endif

} // namespace FileIdentity
