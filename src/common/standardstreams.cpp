#include "common/standardstreams.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

void holdClosedStandardStreams()
{
#ifndef Q_OS_WIN
    // In order, so that the lowest free number, which open() takes, is the one to be held.
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF)
            continue;
#ifdef O_PATH
        // Reads and writes on such a descriptor fail with EBADF.
        const int held = ::open("/dev/null", O_PATH);
#else
        // The other way round: reading standard input, or writing the others, fails with EBADF.
        const int held = ::open("/dev/null", stream == STDIN_FILENO ? O_WRONLY : O_RDONLY);
#endif
        if (held >= 0 && held != stream) {
            ::dup2(held, stream);
            ::close(held);
        }
    }
#endif
}
