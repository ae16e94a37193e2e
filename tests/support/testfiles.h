#pragma once

#include <QByteArray>
#include <QString>

// Paths of the example reports, and small file helpers for tests.
namespace TestFiles {
QString example(const QString &name);
QByteArray read(const QString &path);
bool write(const QString &path, const QByteArray &bytes);
} // namespace TestFiles
