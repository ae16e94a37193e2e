// The library of the windows, which `tarvel` opens when the command line asks for the window.
#include "app/commandline.h"
#include "app/form_tarvel.h"
#include "app/libraryexports.h"
#include "app/program.h"
#include "app/startup.h"
#include "platform/services.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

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

} // namespace

// The arguments read again ask for the window, as they did in main(): that depends on their words
// alone.
int tarvel_main(int *argc, char **argv)
{
    return runWindow(*argc, argv, parseCommandLine(argumentList(*argc, argv)));
}
