#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The files of one piece of work, put in place together, so that a failure in any of them
// leaves every file that was there as it was.
//
// A regular file, or a name that does not exist yet, is written whole into a temporary file
// beside it, and all of them are put in place only once every output is written. An output that
// is no regular file cannot be taken back and is never replaced: an open descriptor (standard
// output; also /dev/stdout, /dev/stderr and /dev/fd/N, written through the descriptor itself so
// that a shell's ">> log" appends), a character device or a FIFO (opened without truncating, as
// tee does; a FIFO waits for its reader). Those are opened first, written after the regular
// files are ready and before these are put in place. A folder, a block device or a socket is
// refused. Only a failure to put a file in place, after the others went, cannot be undone.
//
// The missing folders of a file's path are created, as `mkdir -p` creates them, where every
// folder on the way that exists is a folder (or a symlink to one): never through a dangling
// symlink, nor for an output that is a symlink itself. Folders created for a set that then fails
// are removed again, when they are still empty.
class OutputSet
{
public:
    void add(const QString &path, QByteArray bytes);
    // An open descriptor, such as standard output; `name` is what a failure names.
    void addDescriptor(int descriptor, const QString &name, QByteArray bytes);

    // The first output that failed, and the system's reason where it gave one ("No such file or
    // directory"); empty where there is none.
    struct Failure
    {
        QString name;
        QString reason;
    };

    // Writes them all: nullopt when every output is written and in place.
    std::optional<Failure> write() const;

private:
    struct Output
    {
        QString name;
        QByteArray bytes;
        int descriptor = -1;
    };
    QList<Output> m_outputs;
};
