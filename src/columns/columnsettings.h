#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

class QSaveFile;

// The column-end keys of "settings.ini" and the texts of the column-end messages.
namespace ColumnSettings {
inline constexpr auto FileName = "settings.ini";
inline constexpr auto Key1 = "[ TextCol_1 ]";
inline constexpr auto Key2 = "[ TextCol_2 ]";

inline constexpr auto NoFileMessage = "No settings file !";
inline constexpr auto LoadErrorMessage = "There is an error in the ...\\settings.ini file ";
inline constexpr auto TooBigMessage = "Value to big: max.= ";
inline constexpr auto TooSmallMessage = "Value too small: min.= ";

// The column ends that apply when there is no settings file.
inline constexpr auto Default1 = "40";
inline constexpr auto Default2 = "60";

// One key of the file with its value: the column end (1 or 2) and the value rounded to 16 bits.
struct Assignment
{
    int index;
    qint16 value;
    bool operator==(const Assignment &) const = default;
};

// The keys of a settings file in file order. `complete` is false when reading stopped at an
// error (a key as the last item, a value that overflows); the assignments before it still count.
struct Contents
{
    QList<Assignment> assignments;
    bool complete = false;
};

Contents parse(QByteArrayView bytes);

// The largest settings file that is read: the program writes 42 bytes, and one edited by hand
// stays far below this.
inline constexpr qsizetype MaxFileBytes = 4096;

// The settings file of the program's folder, read and parsed; nullopt when it cannot be opened
// or read, when it is no regular file (a link to a device or a FIFO would keep start-up reading
// or waiting), or when it is longer than MaxFileBytes.
std::optional<Contents> read(const QString &programFolder);

// The column ends as the main window's start-up leaves them after loading these contents. The
// keys are applied in file order to scroll bars that start at ScrollBarStart: a value equal to
// the bar's present one changes nothing, so a first stored 1 leaves that column end at 0. A value
// outside the bar's range, or contents cut short, is a load error; what came before it stays.
// A column end that no key set keeps 0, the window's start value, and its box stays empty.
struct StartUpEnds
{
    qint16 colEnd1 = 0;
    qint16 colEnd2 = 0;
    bool loadError = false;
    bool set1 = false;
    bool set2 = false;
    bool operator==(const StartUpEnds &) const = default;
};
StartUpEnds startUpEnds(const Contents &contents);

// What start-up makes of the program folder's settings file, for the window and the command line
// alike: no file (the defaults apply, and count as a change), or the keys to apply in file order,
// those before a load error only, with the column ends they leave.
struct StartUp
{
    bool missing = false;
    QList<Assignment> applied;
    StartUpEnds ends;
};
StartUp startUp(const QString &programFolder);

// What the main window's status line says after start-up left a column end unset, as an empty or
// stray settings file does: "settings.ini held no column ends: both are 0". Empty when both are set.
QString unsetEndsStatus(bool set1, bool set2);

// The settings file's path in the program's folder.
QString path(const QString &programFolder);

// True when the program's folder lists an ordinary file named exactly "settings.ini"; a name
// that differs in letter case, a folder or a hidden file counts as missing.
bool exists(const QString &programFolder);

// The file's bytes for two column ends: four items, each line ending with CR LF.
QByteArray format(qint16 colEnd1, qint16 colEnd2);

// Writes the file through `file` (already given its path), so that a failure at any point leaves
// the previous file whole. False when opening, writing or committing fails.
bool write(QSaveFile &file, qint16 colEnd1, qint16 colEnd2);
} // namespace ColumnSettings
