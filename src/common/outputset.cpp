#include "common/outputset.h"

#include "common/savefile.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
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

Kind kindOf(const QString &path)
{
#ifndef Q_OS_WIN
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        if (S_ISREG(status.st_mode))
            return Kind::File;
        if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode))
            return Kind::Stream;
        return Kind::Refused;
    }
#else
    Q_UNUSED(path);
#endif
    // Missing, or in a folder that cannot be searched: saving creates it or fails.
    return Kind::File;
}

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

std::optional<QString> OutputSet::write() const
{
    const size_t count = size_t(m_outputs.size());
    std::vector<Kind> kinds;
    for (const Output &output : m_outputs) {
        kinds.push_back(output.descriptor >= 0 ? Kind::Descriptor : kindOf(output.name));
        if (kinds.back() == Kind::Refused)
            return output.name;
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
            return m_outputs[k].name;
    }

    // Every regular file ready; one left uncommitted is removed as it goes out of scope.
    std::vector<std::unique_ptr<QSaveFile>> files(count);
    for (size_t k = 0; k < count; ++k) {
        if (kinds[k] != Kind::File)
            continue;
        files[k] = std::make_unique<QSaveFile>(m_outputs[k].name);
        if (!SaveFile::prepare(*files[k], m_outputs[k].bytes))
            return m_outputs[k].name;
    }

    for (size_t k = 0; k < count; ++k) {
        const int descriptor = kinds[k] == Kind::Descriptor ? m_outputs[k].descriptor
                               : kinds[k] == Kind::Stream   ? streams[k].descriptor
                                                            : -1;
        if (descriptor >= 0 && !writeAll(descriptor, m_outputs[k].bytes))
            return m_outputs[k].name;
    }

    for (size_t k = 0; k < count; ++k) {
        if (files[k] && !files[k]->commit())
            return m_outputs[k].name;
    }
    return std::nullopt;
}
