#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

// What the program's start and the libraries that it opens share, before any application object.
QStringList argumentList(int argc, char *argv[]);
// `text` in the system's encoding, as the terminal shows it.
void print(std::FILE *stream, const QString &text);
// The usage error and the hint under it on standard error; returns the exit status, 2.
int usageError(const QString &error);
