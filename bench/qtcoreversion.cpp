// qtcore-version: the benchmark's yardstick for `tarvel --version`, a program on QtCore alone that
// prints its name and version as the program does.
#include <QCoreApplication>
#include <QString>

#include <cstdio>

int main()
{
    QCoreApplication::setApplicationName(QStringLiteral("qtcore-version"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    const QByteArray text = (QCoreApplication::applicationName() + QLatin1Char(' ')
                             + QCoreApplication::applicationVersion() + QLatin1Char('\n'))
                                .toLocal8Bit();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return 0;
}
