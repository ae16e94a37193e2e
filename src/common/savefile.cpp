#include "common/savefile.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace SaveFile {

bool prepare(QSaveFile &file, QByteArrayView bytes, QString *reason)
{
    if (!file.open(QIODevice::WriteOnly)) { // also when the folder cannot be written
        if (reason)
            *reason = file.errorString();
        return false;
    }
    errno = 0;
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush()) {
        // Qt says "Unknown error" where a write stopped short at a file size limit; the system
        // says why.
        const int error = errno;
        if (reason)
            *reason = error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QString();
        // A short write sets no error of its own; cancelled, the commit only removes the
        // temporary file.
        file.cancelWriting();
        file.commit();
        return false;
    }
    return true;
}

bool write(QSaveFile &file, QByteArrayView bytes)
{
    // A full disk or a failed rename shows up only at the commit.
    return prepare(file, bytes) && file.commit();
}

bool write(const QString &path, QByteArrayView bytes)
{
    QSaveFile file(path);
    return write(file, bytes);
}

} // namespace SaveFile
