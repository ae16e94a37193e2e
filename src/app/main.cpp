#include "app/form_tarvel.h"
#include "app/program.h"
#include "common/appinfo.h"
#include "platform/services.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(AppInfo::Title));
    // Lets the desktop match the window to its installed entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tarvel.Tarvel"));
    QApplication::setApplicationVersion(AppInfo::version());

    DesktopServices services;
    Program program(services);
    auto *main = new Form_Tarvel(program);
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->show();
    // The benchmark times start-up by this: the program ends as soon as its window is shown.
    if (qEnvironmentVariableIsSet("TARVEL_EXIT_AFTER_SHOW"))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
