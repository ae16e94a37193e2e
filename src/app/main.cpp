#include "app/batch.h"
#include "app/commandline.h"
#include "app/form_tarvel.h"
#include "app/program.h"
#include "common/appinfo.h"
#include "common/standardstreams.h"
#include "platform/services.h"

#include <QApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace {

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
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// Qt's own notes (a platform plugin's limits, a missing runtime folder) would mix with the
// messages that scripts read from standard error.
void onlyCriticalMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        print(stderr, message + QLatin1Char('\n'));
}

// The display the window was to be shown on, as the environment names it.
QString triedDisplay()
{
    QStringList parts;
    if (const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM"); !platform.isEmpty())
        parts.append(QStringLiteral("QT_QPA_PLATFORM=") + platform);
    const QString display = qEnvironmentVariable("DISPLAY");
    parts.append(display.isEmpty() ? QStringLiteral("DISPLAY is not set") : QStringLiteral("DISPLAY=") + display);
    if (const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY"); !wayland.isEmpty())
        parts.append(QStringLiteral("WAYLAND_DISPLAY=") + wayland);
    return parts.join(QStringLiteral(", "));
}

// What Qt says while the window's application object starts: without a display Qt ends the
// program with its own words and abort() (exit status 134). The program says so in its own
// words instead, and ends with 1; what Qt said on a start that succeeds is passed on.
struct StartMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<StartMessage> startMessages;

void noDisplay(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        startMessages.append({type, QByteArray(context.category), message});
        return;
    }
    print(stderr, QStringLiteral("tarvel: cannot open the display (%1)\n").arg(triedDisplay()));
    std::fflush(stderr);
    std::_Exit(1);
}

int runWindow(int &argc, char *argv[], const CommandLine &line)
{
    const QtMessageHandler previous = qInstallMessageHandler(noDisplay);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    for (const StartMessage &said : std::exchange(startMessages, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, said.category.constData());
        qt_message_output(said.type, context, said.text);
    }
    // Lets the desktop match the window to its installed entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tarvel.Tarvel"));

    DesktopServices services;
    Program program(services);
    // --decimal chooses the mark of the text area's menu for the session.
    if (line.decimal)
        program.model.setDecimalMark(*line.decimal);
    auto *main = new Form_Tarvel(program);
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->show();
    if (!line.report.isEmpty())
        main->openReport(line.report);
    // The benchmark times start-up by this: the program ends as soon as its window is shown.
    if (qEnvironmentVariableIsSet("TARVEL_EXIT_AFTER_SHOW"))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}

int runWithoutWindow(int &argc, char *argv[], const CommandLine &line)
{
    qInstallMessageHandler(onlyCriticalMessages);
#ifdef Q_OS_WIN
    // Reports and outputs are bytes: no CR added before each LF, none taken away.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (!line.chart && !line.pdf) {
        QCoreApplication app(argc, argv);
        return runBatch(line);
    }
    // The chart and the PDF report need fonts and a painter, not windows: drawn on no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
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
        return runWindow(argc, argv, line);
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
        print(stderr, QStringLiteral("tarvel: ") + line.error + QLatin1Char('\n') + usageHint() + QLatin1Char('\n'));
        return 2;
    }
    return 2;
}
