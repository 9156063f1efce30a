/*
 * Starts the Qt application with Japanese support and installs ExitAfterFirstPaint. It then makes
 * the main window the interaction's dialog parent, shows the window and runs the event loop.
 */
#include <QApplication>

#include "common/qt/ExitAfterFirstPaint.h"
#include "common/qt/QtInteraction.h"
#include "common/qt/QtJapanese.h"
#include "viewer/window/MainWindow.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    common::InstallQtJapanese(app);
    QApplication::setApplicationName(QStringLiteral("Quindle"));
    common::ExitAfterFirstPaint exitAfterFirstPaint;
    exitAfterFirstPaint.Install();
    common::QtInteraction ui(QStringLiteral("Quindle"));
    viewer::TfrmMain frmMain(ui);
    ui.SetParentWidget(&frmMain);
    frmMain.show();
    return app.exec();
}
