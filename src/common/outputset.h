#pragma once

#include <QByteArray>
#include <QHash>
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
// files are ready and before these are put in place. A folder, a block device, a socket and a
// file of the kernel's /proc or /sys are refused. Only a failure to put a file in place, after
// the others went, cannot be undone.
//
// The missing folders of a file's path are created, as `mkdir -p` creates them, where every
// folder on the way that exists is a folder (or a symlink to one): never through a dangling
// symlink, nor for an output that is a symlink itself. Then each file is found once, its folder
// held open and every symlink on the way followed, and put in place by a rename onto that name
// in that folder, so that a symlink swapped in later cannot lead it elsewhere. Two outputs that
// turn out to be one file, or one that is a report, fail the set, also where they meet only
// through a folder the set created; so does a file that a report, a folder or anything but a
// file has taken the place of by the time it is put in place. Folders created for a set that
// then fails are removed again, when they are still empty.
class OutputSet
{
public:
    void add(const QString &path, QByteArray bytes);
    // An open descriptor, such as standard output; `name` is what a failure names.
    void addDescriptor(int descriptor, const QString &name, QByteArray bytes);
    // The reports the outputs are made from, by their identity (FileIdentity's key), each with its
    // name as given: no output replaces one of them, however it reaches it.
    void setReports(QHash<QString, QString> reports) { m_reports = std::move(reports); }

    // The first output that failed, and why where that is known: the system's reason ("No such
    // file or directory"), or the set's own ("it is the report \"r.txt\"").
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
    QHash<QString, QString> m_reports;
};
