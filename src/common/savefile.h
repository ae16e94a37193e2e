#pragma once

#include <QByteArrayView>
#include <QString>

class QSaveFile;

// Writing a file whole or not at all, through QSaveFile: the bytes go to a temporary file that
// replaces the file only once all of them are written, so a failure at any point leaves the
// file that was there before (or none) and no temporary file behind.
namespace SaveFile {

// What the user is told when a file the program writes cannot be saved.
inline constexpr auto ErrorMessage = "There is an error saving the file !";

// Opens `file` (already given its path), writes `bytes` and commits. False when the open fails,
// a write fails or is short (writing is then cancelled), or the commit fails.
bool write(QSaveFile &file, QByteArrayView bytes);
bool write(const QString &path, QByteArrayView bytes);

// The first half of write(): opens `file` and writes all of `bytes` into its temporary file,
// which is left open for commit(); destroying `file` uncommitted removes it. False, with writing
// cancelled and the temporary file removed, when the open or a write fails; `reason` then gets
// the system's reason, where it gave one.
bool prepare(QSaveFile &file, QByteArrayView bytes, QString *reason = nullptr);

} // namespace SaveFile
