/*
 * Carries text across the program's edge: arguments are decoded from the local 8-bit encoding, and
 * messages are encoded back into it.
 */
#include "app/startup.h"

#include "app/commandline.h"

QStringList argumentList(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    // Counted in bytes, as one character may take several.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

int usageError(const QString &error)
{
    print(stderr, QStringLiteral("tarvel: ") + error + QLatin1Char('\n') + usageHint() + QLatin1Char('\n'));
    return 2;
}
