// The program: QtCore and the computing libraries alone, so that the files of a batch are made
// without loading any window or drawing code. The window, and the chart and the PDF report of a
// batch, come from libraries that it opens when they are asked for.
#include "app/batch.h"
#include "app/commandline.h"
#include "app/openlibrary.h"
#include "app/startup.h"
#include "common/appinfo.h"
#include "common/standardstreams.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// Qt's own notes (a platform plugin's limits, a missing runtime folder) would mix with the
// messages that scripts read from standard error.
void onlyCriticalMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        print(stderr, message + QLatin1Char('\n'));
}

int runWithoutWindow(int &argc, char *argv[], const CommandLine &line)
{
    qInstallMessageHandler(onlyCriticalMessages);
#ifdef Q_OS_WIN
    // Reports and outputs are bytes: no CR added before each LF, none taken away.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (line.chart || line.pdf)
        return runLibrary(ProgramLibrary::Drawing, argc, argv);
    QCoreApplication app(argc, argv);
    return runBatch(line);
}

} // namespace

int main(int argc, char *argv[])
{
    holdClosedStandardStreams();
#ifdef SIGXFSZ
    // Beyond a file size limit (ulimit -f) a write then fails, and the run or the window says so
    // and replaces nothing, instead of being ended without a word.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QCoreApplication::setApplicationName(QLatin1String(AppInfo::Title));
    QCoreApplication::setApplicationVersion(AppInfo::version());

    const CommandLine line = parseCommandLine(argumentList(argc, argv));
    switch (line.action) {
    case CommandLine::Action::Window:
        return runLibrary(ProgramLibrary::Window, argc, argv);
    case CommandLine::Action::Batch:
        return runWithoutWindow(argc, argv, line);
    case CommandLine::Action::Help: {
        QCoreApplication app(argc, argv);
        print(stdout, commandLineHelp());
        return 0;
    }
    case CommandLine::Action::Version:
        print(stdout, versionText());
        return 0;
    case CommandLine::Action::UsageError:
        return usageError(line.error);
    }
    return 2;
}
