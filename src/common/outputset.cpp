#include "common/outputset.h"

#include "common/fileidentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#ifdef Q_OS_WIN
#include "common/savefile.h"

#include <QSaveFile>

#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/vfs.h>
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

// What a failure says of an output that reaches a report.
QString reportReason(const QString &report)
{
    return QStringLiteral("it is the report \"") + report + QLatin1Char('"');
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
        // The newest first, each only while it is empty: one that holds a file put in place stays.
        for (auto folder = m_folders.crbegin(); !m_kept && folder != m_folders.crend(); ++folder)
            QDir().rmdir(*folder);
    }

    void keep() { m_kept = true; }

    // Creates the folders of `path` that are missing. Nothing is created where the path names a
    // symlink, or where a folder on the way is a symlink that leads nowhere or anything but a
    // folder: saving then fails as it would have.
    void createFor(const QString &path);

private:
    void add(const QString &folder) { m_folders.append(folder); }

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

#ifndef Q_OS_WIN

// What a failure says of a file that is no longer one when it is found or put in place.
const QString TakenOver = QStringLiteral("something other than a file took its place meanwhile");

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// The folder a path names, as the system finds it: its last name, and the folder that name stands
// in, with every symlink on the way followed where it stands, so that ".." after one leads to the
// parent of where it points, as it does for the system. The folder holds no symlink, "." or "..";
// `error` is the system's reason where the way is blocked (a symlink that leads nowhere, a file).
struct Walked
{
    QByteArray folder;
    QByteArray name;
    int error = 0;
};

// Walks from `from` (for a relative `path`); with `created`, the missing folders are made on
// the way, as `mkdir -p` makes them, and noted there.
Walked walk(const QByteArray &path, const QByteArray &from, const std::function<void(const QByteArray &)> &created)
{
    Walked walked;
    QByteArray current = path.startsWith('/') ? QByteArray("/") : from;
    QList<QByteArray> names = path.split('/');
    walked.name = names.takeLast();
    for (const QByteArray &name : std::as_const(names)) {
        if (name.isEmpty() || name == ".")
            continue;
        if (name == "..") {
            // The folder walked so far holds no symlink, so its parent is where ".." leads.
            const qsizetype slash = current.lastIndexOf('/');
            current = slash <= 0 ? QByteArray("/") : current.left(slash);
            continue;
        }
        const QByteArray next = joined(current, name);
        struct stat status;
        int found = ::lstat(next.constData(), &status);
        if (found != 0 && errno == ENOENT && created) {
            if (::mkdir(next.constData(), 0777) == 0) {
                created(next);
                current = next;
                continue;
            }
            if (errno != EEXIST) {
                walked.error = errno;
                return walked;
            }
            found = ::lstat(next.constData(), &status); // made meanwhile by another program
        }
        if (found != 0) {
            walked.error = errno;
            return walked;
        }
        if (S_ISLNK(status.st_mode)) {
            char *const target = ::realpath(next.constData(), nullptr);
            if (!target || ::stat(target, &status) != 0) {
                walked.error = errno;
                std::free(target);
                return walked;
            }
            current = target;
            std::free(target);
        } else {
            current = next;
        }
        if (!S_ISDIR(status.st_mode)) {
            walked.error = ENOTDIR;
            return walked;
        }
    }
    walked.folder = current;
    return walked;
}

// What a symlink holds; the kernel's own links tell no size.
std::optional<QByteArray> linkTarget(const QByteArray &link)
{
    for (QByteArray target(256, Qt::Uninitialized);; target.resize(2 * target.size())) {
        const ssize_t size = ::readlink(link.constData(), target.data(), size_t(target.size()));
        if (size < 0)
            return std::nullopt;
        if (size < target.size())
            return target.first(size);
    }
}

QByteArray currentFolder()
{
    return QFile::encodeName(QDir::currentPath());
}

void CreatedFolders::createFor(const QString &path)
{
    walk(QFile::encodeName(path), currentFolder(),
         [this](const QByteArray &folder) { add(QFile::decodeName(folder)); });
}

// The kernel's file systems whose files are not stored ones: none can be created there, and
// writing one hands the bytes to the kernel. Null for any other.
const char *kernelFileSystem(int folder)
{
#ifdef Q_OS_LINUX
    struct statfs system;
    if (::fstatfs(folder, &system) == 0) {
        if (system.f_type == 0x9fa0) // PROC_SUPER_MAGIC
            return "/proc";
        if (system.f_type == 0x62656572) // SYSFS_MAGIC
            return "/sys";
    }
#else
    Q_UNUSED(folder);
#endif
    return nullptr;
}

// One regular file of a set: found once, written beside its place into a temporary file, and
// put in place by a rename in the folder it was found in. The temporary file goes again unless
// it was put in place.
class OutputFile
{
public:
    OutputFile() = default;
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;
    ~OutputFile()
    {
        if (!m_temporary.isEmpty())
            ::unlinkat(m_folder, m_temporary.constData(), 0);
        if (m_folder >= 0)
            ::close(m_folder);
    }

    // Finds the file that `path` names: the symlinks followed, its folder opened. False, with
    // `reason`, where no file can be saved there.
    bool find(const QString &path, QString &reason);
    // Which file it is: an existing one by its device and inode, a new one by its folder's and
    // its name.
    const QString &key() const { return m_key; }
    bool prepare(const QByteArray &bytes, QString &reason);
    // Puts it in place, unless what is there now is no file or is one of `reports`.
    bool commit(const QHash<QString, QString> &reports, QString &reason);

private:
    int m_folder = -1;
    QByteArray m_name;
    QByteArray m_temporary;
    bool m_existed = false;
    mode_t m_mode = 0;
    QString m_key;
};

bool OutputFile::find(const QString &path, QString &reason)
{
    QByteArray name = QFile::encodeName(path);
    QByteArray from = currentFolder();
    Walked walked;
    // A symlink in the file's place leads to the file it points to, as far as 40 links lead.
    for (int links = 0;; ++links) {
        walked = walk(name, from, {});
        if (walked.error != 0) {
            reason = systemReason(walked.error);
            return false;
        }
        if (walked.name.isEmpty() || walked.name == "." || walked.name == "..") {
            reason = systemReason(EISDIR);
            return false;
        }
        const QByteArray file = joined(walked.folder, walked.name);
        struct stat status;
        if (::lstat(file.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            break;
        const std::optional<QByteArray> target = linkTarget(file);
        if (links == 40 || !target) {
            reason = systemReason(target ? ELOOP : errno);
            return false;
        }
        name = *target;
        from = walked.folder;
    }

#ifdef O_PATH
    m_folder = ::open(walked.folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
    m_folder = ::open(walked.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
    struct stat folder;
    if (m_folder < 0 || ::fstat(m_folder, &folder) != 0) {
        reason = systemReason(errno);
        return false;
    }
    if (const char *system = kernelFileSystem(m_folder)) {
        reason = QStringLiteral("no file can be saved in the kernel's ") + QLatin1String(system);
        return false;
    }
    m_name = walked.name;
    struct stat status;
    if (::fstatat(m_folder, m_name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            reason = systemReason(errno);
            return false;
        }
        m_key = FileIdentity::ofMissing(folder, m_name).key;
        return true;
    }
    if (!S_ISREG(status.st_mode)) {
        reason = S_ISDIR(status.st_mode) ? systemReason(EISDIR) : TakenOver;
        return false;
    }
    m_existed = true;
    m_mode = status.st_mode;
    m_key = FileIdentity::ofStatus(status).key;
    return true;
}

bool OutputFile::prepare(const QByteArray &bytes, QString &reason)
{
    int file = -1;
    for (int tries = 0; file < 0; ++tries) {
        m_temporary = m_name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        // Unreadable to others until it takes the permissions of the file it replaces.
        file = ::openat(m_folder, m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                        m_existed ? 0600 : 0666);
        if (file < 0 && (errno != EEXIST || tries == 100)) {
            reason = systemReason(errno);
            m_temporary.clear();
            return false;
        }
    }
    if (m_existed)
        ::fchmod(file, m_mode & 07777);
    // A file system that cannot sync says so with EINVAL; any other failure may have lost bytes.
    int error = 0;
    if (!writeAll(file, bytes) || (::fsync(file) != 0 && errno != EINVAL))
        error = errno;
    if (::close(file) != 0 && error == 0)
        error = errno;
    reason = systemReason(error);
    return error == 0;
}

bool OutputFile::commit(const QHash<QString, QString> &reports, QString &reason)
{
    struct stat status;
    if (::fstatat(m_folder, m_name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(status.st_mode)) {
            reason = S_ISDIR(status.st_mode) ? systemReason(EISDIR) : TakenOver;
            return false;
        }
        const auto report = reports.constFind(FileIdentity::ofStatus(status).key);
        if (report != reports.cend()) {
            reason = reportReason(*report);
            return false;
        }
    } else if (errno != ENOENT) {
        reason = systemReason(errno);
        return false;
    }
    if (::renameat(m_folder, m_temporary.constData(), m_folder, m_name.constData()) != 0) {
        reason = systemReason(errno);
        return false;
    }
    m_temporary.clear();
    return true;
}

#else

// Folders by their paths as written, "." and ".." taken as text.
void CreatedFolders::createFor(const QString &path)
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
        add(name);
    }
}

// One regular file of a set, written through QSaveFile, and known by its canonical path.
class OutputFile
{
public:
    bool find(const QString &path, QString &reason)
    {
        if (QFileInfo(path).isDir()) {
            reason = systemReason(EISDIR);
            return false;
        }
        m_file = std::make_unique<QSaveFile>(path);
        m_key = FileIdentity::ofPath(path).key;
        return true;
    }
    const QString &key() const { return m_key; }
    bool prepare(const QByteArray &bytes, QString &reason) { return SaveFile::prepare(*m_file, bytes, &reason); }
    bool commit(const QHash<QString, QString> &reports, QString &reason)
    {
        const auto report = reports.constFind(FileIdentity::ofPath(m_file->fileName()).key);
        if (report != reports.cend()) {
            reason = reportReason(*report);
            return false;
        }
        if (m_file->commit())
            return true;
        reason = m_file->errorString();
        return false;
    }

private:
    std::unique_ptr<QSaveFile> m_file;
    QString m_key;
};

#endif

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

    // Every folder before any file is found, so that two outputs that meet only through a folder
    // created for one of them are known as one file.
    CreatedFolders folders;
    for (size_t k = 0; k < count; ++k) {
        if (kinds[k] == Kind::File)
            folders.createFor(m_outputs[k].name);
    }

    // Every regular file ready; one left uncommitted is removed as it goes out of scope, and so
    // are the folders created for them, after them.
    std::vector<std::unique_ptr<OutputFile>> files(count);
    QHash<QString, QString> found; // identity: the output
    for (size_t k = 0; k < count; ++k) {
        if (kinds[k] != Kind::File)
            continue;
        const QString &name = m_outputs[k].name;
        files[k] = std::make_unique<OutputFile>();
        QString reason;
        if (!files[k]->find(name, reason))
            return Failure{name, reason};
        const QString &key = files[k]->key();
        if (const auto report = m_reports.constFind(key); report != m_reports.cend())
            return Failure{name, reportReason(*report)};
        if (const auto other = found.constFind(key); other != found.cend())
            return Failure{name, QStringLiteral("it is the same file as \"") + *other + QLatin1Char('"')};
        found.insert(key, name);
        if (!files[k]->prepare(m_outputs[k].bytes, reason))
            return Failure{name, reason};
    }

    for (size_t k = 0; k < count; ++k) {
        const int descriptor = kinds[k] == Kind::Descriptor ? m_outputs[k].descriptor
                               : kinds[k] == Kind::Stream   ? streams[k].descriptor
                                                            : -1;
        if (descriptor >= 0 && !writeAll(descriptor, m_outputs[k].bytes))
            return Failure{m_outputs[k].name, systemReason(errno)};
    }

    // A file put in place stays, and so does a folder that holds one.
    for (size_t k = 0; k < count; ++k) {
        QString reason;
        if (files[k] && !files[k]->commit(m_reports, reason))
            return Failure{m_outputs[k].name, reason};
    }
    folders.keep();
    return std::nullopt;
}
