#include "common/savefile.h"

#include <QSaveFile>

namespace SaveFile {

bool prepare(QSaveFile &file, QByteArrayView bytes)
{
    if (!file.open(QIODevice::WriteOnly)) // also when the folder cannot be written
        return false;
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush()) {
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
