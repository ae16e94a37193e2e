#pragma once

#include <QByteArray>
#include <QString>

// Paths of the test fixtures and examples, and small file helpers for tests.
namespace TestFiles {
QString fixture(const QString &name);
QString example(const QString &name);
QByteArray read(const QString &path);
bool write(const QString &path, const QByteArray &bytes);
} // namespace TestFiles
