#include "common/savefile.h"

#include <QSaveFile>

namespace SaveFile {

bool write(QSaveFile &file, QByteArrayView bytes)
{
    if (!file.open(QIODevice::WriteOnly)) // also when the folder cannot be written
        return false;
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        // A short write sets no error of its own; cancelled, the commit only removes the
        // temporary file.
        file.cancelWriting();
        file.commit();
        return false;
    }
    // A full disk or a failed rename shows up only here.
    return file.commit();
}

bool write(const QString &path, QByteArrayView bytes)
{
    QSaveFile file(path);
    return write(file, bytes);
}

} // namespace SaveFile
