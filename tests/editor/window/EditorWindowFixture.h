#pragma once

// What the editor's window tests share: a fresh folder, scripted answers and the main window
// started over them, and ways to reach its controls by name.

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QTabWidget>
#include <QtTest>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/UserInteraction.h"
#include "editor/window/TfrmMain.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

namespace editor_test {

class EditorWindowFixture {
protected:
    // Called from each test class's init() and cleanup() slots.
    void SetUpFixture() {
        dir_ = std::make_unique<testing_support::TempDir>();
        ui_ = std::make_unique<testing_support::ScriptedInteraction>();
    }
    void TearDownFixture() {
        window_.reset();
        ui_.reset();
        dir_.reset();
    }

    // The settings file and the hint files live in the test's folder.
    editor::EditorPaths Paths() const { return {dir_->File("Vorlake.ini"), dir_->File("")}; }
    void Start() {
        window_ = std::make_unique<editor::TfrmMain>(*ui_, Paths());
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
    void Trigger(const char* action) { Child<QAction>(action)->trigger(); }
    void QueueOpen(const std::string& path) { ui_->QueueOpenChoice(common::FileChoice{path, 1}); }
    void QueueSave(const std::string& path) { ui_->QueueSaveChoice(common::FileChoice{path, 1}); }
    const std::vector<std::uint8_t>& Buffer(int kind) const {
        return window_->Core().GetPage(kind).Buffer();
    }
    // The page state symbol on a tab, or a null image where there is none.
    QImage TabImage(int index) const {
        const QIcon icon = window_->PageControl()->tabIcon(index);
        return icon.isNull() ? QImage() : icon.pixmap(16, 16).toImage();
    }

    std::unique_ptr<testing_support::TempDir> dir_;
    std::unique_ptr<testing_support::ScriptedInteraction> ui_;
    std::unique_ptr<editor::TfrmMain> window_;
};

}  // namespace editor_test
