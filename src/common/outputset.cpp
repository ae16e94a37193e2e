#include "common/outputset.h"

#include "common/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

enum class Kind {
    File,       // replaced whole, through a temporary file
    Descriptor, // an open descriptor, written as it is
    Stream,     // a character device or a FIFO, opened and written
    Refused,
};

// The descriptor that a path names in the shell's way; -1 for none. Opening such a path would
// open the file again from its start, so ">> log" would lose what log held.
int namedDescriptor(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return -1;
#else
    if (path == QLatin1String("/dev/stdout"))
        return STDOUT_FILENO;
    if (path == QLatin1String("/dev/stderr"))
        return STDERR_FILENO;
    static const QRegularExpression numbered(QStringLiteral("^(?:/dev/fd|/proc/self/fd)/(\\d{1,9})$"));
    const QRegularExpressionMatch match = numbered.match(path);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
#endif
}

QString systemReason(int error)
{
    return error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

// The kind of output a path is; `reason` says why one is refused.
Kind kindOf(const QString &path, QString &reason)
{
#ifndef Q_OS_WIN
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        if (S_ISREG(status.st_mode))
            return Kind::File;
        if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode))
            return Kind::Stream;
        reason = S_ISDIR(status.st_mode) ? systemReason(EISDIR) : QString();
        return Kind::Refused;
    }
#else
    Q_UNUSED(path);
    Q_UNUSED(reason);
#endif
    // Missing, or in a folder that cannot be searched: saving creates it or fails.
    return Kind::File;
}

// The folders created for the outputs of a set, removed again when the set fails.
class CreatedFolders
{
public:
    CreatedFolders() = default;
    CreatedFolders(const CreatedFolders &) = delete;
    CreatedFolders &operator=(const CreatedFolders &) = delete;
    ~CreatedFolders()
    {
        // The newest first, each only while it is empty.
        for (auto folder = m_folders.crbegin(); !m_kept && folder != m_folders.crend(); ++folder)
            QDir().rmdir(*folder);
    }

    void keep() { m_kept = true; }

    // Creates the folders of `path` that are missing. Nothing is created where the path names a
    // symlink, or where a folder on the way is a symlink that leads nowhere or anything but a
    // folder: saving then fails as it would have.
    void createFor(const QString &path)
    {
        const QFileInfo output(QFileInfo(path).absoluteFilePath());
        if (output.isSymLink() || output.exists())
            return;
        QStringList missing;
        QFileInfo folder(output.absolutePath());
        while (!folder.isRoot() && !folder.exists() && !folder.isSymLink()) {
            missing.prepend(folder.absoluteFilePath());
            folder.setFile(folder.absolutePath());
        }
        if (missing.isEmpty() || !folder.isDir())
            return; // nothing missing, or the folder that exists is none (a file, a dangling link)
        for (const QString &name : std::as_const(missing)) {
            // A plain mkdir creates no folder through anything that appeared there meanwhile.
            if (!QDir().mkdir(name))
                return;
            m_folders.append(name);
        }
    }

private:
    QStringList m_folders;
    bool m_kept = false;
};

bool writeAll(int descriptor, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
#ifdef Q_OS_WIN
        const int written = ::_write(descriptor, data, unsigned(qMin<qint64>(left, 1 << 30)));
#else
        const ssize_t written = ::write(descriptor, data, size_t(left));
#endif
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// A stream this set opened, closed when the writing is over.
struct OpenedStream
{
    int descriptor = -1;
    OpenedStream() = default;
    OpenedStream(const OpenedStream &) = delete;
    OpenedStream &operator=(const OpenedStream &) = delete;
    ~OpenedStream()
    {
#ifndef Q_OS_WIN
        if (descriptor >= 0)
            ::close(descriptor);
#endif
    }
};

} // namespace

void OutputSet::add(const QString &path, QByteArray bytes)
{
    m_outputs.append({path, std::move(bytes), namedDescriptor(path)});
}

void OutputSet::addDescriptor(int descriptor, const QString &name, QByteArray bytes)
{
    m_outputs.append({name, std::move(bytes), descriptor});
}

std::optional<OutputSet::Failure> OutputSet::write() const
{
    const size_t count = size_t(m_outputs.size());
    std::vector<Kind> kinds;
    for (const Output &output : m_outputs) {
        QString reason;
        kinds.push_back(output.descriptor >= 0 ? Kind::Descriptor : kindOf(output.name, reason));
        if (kinds.back() == Kind::Refused)
            return Failure{output.name, reason};
    }

    // The streams first: a FIFO waits here for its reader, before any temporary file exists.
    std::vector<OpenedStream> streams(count);
    for (size_t k = 0; k < count; ++k) {
        if (kinds[k] != Kind::Stream)
            continue;
#ifndef Q_OS_WIN
        const QByteArray path = QFile::encodeName(m_outputs[k].name);
        do
            streams[k].descriptor = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        while (streams[k].descriptor < 0 && errno == EINTR);
#endif
        if (streams[k].descriptor < 0)
            return Failure{m_outputs[k].name, systemReason(errno)};
    }

    // Every regular file ready; one left uncommitted is removed as it goes out of scope, and so
    // are the folders created for them, after them.
    CreatedFolders folders;
    std::vector<std::unique_ptr<QSaveFile>> files(count);
    for (size_t k = 0; k < count; ++k) {
        if (kinds[k] != Kind::File)
            continue;
        folders.createFor(m_outputs[k].name);
        files[k] = std::make_unique<QSaveFile>(m_outputs[k].name);
        QString reason;
        if (!SaveFile::prepare(*files[k], m_outputs[k].bytes, &reason))
            return Failure{m_outputs[k].name, reason};
    }

    for (size_t k = 0; k < count; ++k) {
        const int descriptor = kinds[k] == Kind::Descriptor ? m_outputs[k].descriptor
                               : kinds[k] == Kind::Stream   ? streams[k].descriptor
                                                            : -1;
        if (descriptor >= 0 && !writeAll(descriptor, m_outputs[k].bytes))
            return Failure{m_outputs[k].name, systemReason(errno)};
    }

    for (size_t k = 0; k < count; ++k) {
        if (files[k] && !files[k]->commit()) {
            // The files put in place before this one stay, and so do their folders.
            folders.keep();
            return Failure{m_outputs[k].name, files[k]->errorString()};
        }
    }
    folders.keep();
    return std::nullopt;
}
