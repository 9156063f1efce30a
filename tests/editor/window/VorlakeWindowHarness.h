#pragma once

// What the window tests of this folder share: the main window over a fresh temporary folder,
// every question and file choice answered by script. A test class derives from QObject first,
// then from this, and calls Begin() in init() and End() in cleanup().

#include <QAction>
#include <QIcon>
#include <QTabWidget>
#include <QtTest>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/window/TfrmMain.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

namespace editor_window_test {

class VorlakeWindowHarness {
protected:
    void Begin() {
        dir_ = std::make_unique<testing_support::TempDir>();
        ui_ = std::make_unique<testing_support::ScriptedInteraction>();
    }
    void End() {
        window_.reset();
        ui_.reset();
        dir_.reset();
    }
    // Creates and shows the window with its settings file in the temporary folder.
    void Start() {
        window_ = std::make_unique<editor::TfrmMain>(
            *ui_, editor::EditorPaths{dir_->File("Vorlake.ini"), dir_->File("")});
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    template <typename T>
    T* Child(const char* name) const {
        T* child = window_->findChild<T*>(QString::fromLatin1(name));
        if (!child) {
            qFatal("no child %s", name);
        }
        return child;
    }
    void Trigger(const char* action) const { Child<QAction>(action)->trigger(); }
    void QueueOpen(const std::string& path) const {
        ui_->QueueOpenChoice(common::FileChoice{path, 1});
    }
    void QueueSave(const std::string& path) const {
        ui_->QueueSaveChoice(common::FileChoice{path, 1});
    }
    QImage TabImage(int index) const {
        const QIcon icon = window_->PageControl()->tabIcon(index);
        return icon.isNull() ? QImage() : icon.pixmap(16, 16).toImage();
    }
    const std::vector<std::uint8_t>& Buffer(int kind) const {
        return window_->Core().GetPage(kind).Buffer();
    }

    std::unique_ptr<testing_support::TempDir> dir_;
    std::unique_ptr<testing_support::ScriptedInteraction> ui_;
    std::unique_ptr<editor::TfrmMain> window_;
};

}  // namespace editor_window_test
