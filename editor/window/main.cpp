/*
 * Starts the editor: it installs the Japanese translation, sets the application name, font and
 * icon, and installs ExitAfterFirstPaint. It then builds the main window around a QtInteraction
 * and shows it as the settings place it.
 */
#include <QApplication>

#include "common/qt/ExitAfterFirstPaint.h"
#include "common/qt/QtInteraction.h"
#include "common/qt/QtJapanese.h"
#include "common/qt/WindowFont.h"
#include "editor/window/Appearance.h"
#include "editor/window/EditorPaths.h"
#include "editor/window/TfrmMain.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    common::InstallQtJapanese(application);
    QApplication::setApplicationName(QStringLiteral("Vorlake"));
    QApplication::setFont(common::JapaneseWindowFont());
    QApplication::setWindowIcon(editor::ProgramIcon());
    common::ExitAfterFirstPaint exitAfterFirstPaint;
    exitAfterFirstPaint.Install();

    // The title of the application is the caption of every message box.
    common::QtInteraction ui(QStringLiteral("Vorlake"));
    editor::TfrmMain window(ui, editor::DefaultEditorPaths());
    // Message boxes get the window as their parent only after it exists, because the window needs
    // ui at construction.
    ui.SetParentWidget(&window);
    window.ShowAsPlaced();
    return application.exec();
}
