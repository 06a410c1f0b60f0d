#include "app/desktop.h"

#include "platform/qt_dialogs.h"
#include "ui/frame/load_settings.h"
#include "ui/frame/mdi_form.h"
#include "ui/main/plotter.h"

#include <QApplication>
#include <QIcon>

namespace terrion {

int RunDesktop(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Terrion"));
    QApplication::setDesktopFileName(QStringLiteral("terrion"));
    Settings settings = LoadSettings(QCoreApplication::applicationDirPath().toStdString());
    QtDialogs dialogs;
    MDIForm1 frame(settings, dialogs);
    QApplication::setWindowIcon(frame.windowIcon());
    dialogs.setParent(&frame);
    frame.showMaximized();
    // terrion FILE.map starts with that lot open.
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1) frame.plotter()->OpenLot(args.at(1).toStdString());
    return app.exec();
}

} // namespace terrion
