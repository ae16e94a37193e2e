#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Paths of the example reports, and small file helpers for tests.
namespace TestFiles {
QString example(const QString &name);
QByteArray read(const QString &path);
bool write(const QString &path, const QByteArray &bytes);
// Every entry of a folder by name, hidden ones too: what a save may have left behind.
QStringList entries(const QString &folder);
} // namespace TestFiles
