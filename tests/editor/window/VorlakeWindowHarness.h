#pragma once

// What the window tests of this folder share: the main window over a fresh temporary folder,
// every question and file choice answered by script.

#include <QAction>
#include <QIcon>
#include <QTabWidget>
#include <QtTest>
#include <memory>
#include <string>

#include "editor/window/TfrmMain.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

namespace editor_window_test {

class VorlakeWindowHarness {
public:
    VorlakeWindowHarness()
        : dir(std::make_unique<testing_support::TempDir>()),
          ui(std::make_unique<testing_support::ScriptedInteraction>()) {}
    ~VorlakeWindowHarness() { window.reset(); }

    // Creates and shows the window; a test goes on only when it is exposed.
    bool Start() {
        window = std::make_unique<editor::TfrmMain>(
            *ui, editor::EditorPaths{dir->File("Vorlake.ini"), dir->File("")});
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    template <typename T>
    T* Child(const char* name) const {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        if (!child) {
            qFatal("no child %s", name);
        }
        return child;
    }
    void Trigger(const char* action) const { Child<QAction>(action)->trigger(); }
    void QueueOpen(const std::string& path) const {
        ui->QueueOpenChoice(common::FileChoice{path, 1});
    }
    QImage TabImage(int index) const {
        const QIcon icon = window->PageControl()->tabIcon(index);
        return icon.isNull() ? QImage() : icon.pixmap(16, 16).toImage();
    }
    const std::vector<std::uint8_t>& Buffer(int kind) const {
        return window->Core().GetPage(kind).Buffer();
    }

    std::unique_ptr<testing_support::TempDir> dir;
    std::unique_ptr<testing_support::ScriptedInteraction> ui;
    std::unique_ptr<editor::TfrmMain> window;
};

}  // namespace editor_window_test
