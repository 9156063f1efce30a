#pragma once

// A Vorlake main window on a temporary folder with scripted answers, for the window tests:
// start it, find its controls by name, trigger its actions and queue file choices.

#include <QAction>
#include <QImage>
#include <QtTest>
#include <memory>
#include <string>

#include "editor/window/TfrmMain.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

namespace editor_window_test {

struct VorlakeSession {
    testing_support::TempDir dir;
    testing_support::ScriptedInteraction ui;
    std::unique_ptr<editor::TfrmMain> window;

    editor::EditorPaths Paths() const { return {dir.File("Vorlake.ini"), dir.File("")}; }

    // A new window on the same folder (and settings file) as any before it.
    void Start() {
        window = std::make_unique<editor::TfrmMain>(ui, Paths());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    template <typename T>
    T* Child(const char* name) const {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        if (!child) {
            qFatal("no child %s", name);
        }
        return child;
    }

    void Trigger(const char* action) { Child<QAction>(action)->trigger(); }

    // Opens a game file on a page through its Ctrl+1 ... Ctrl+4 shortcut.
    void Open(int kind, const std::string& path) {
        ui.QueueOpenChoice(common::FileChoice{path, 1});
        QTest::keyClick(window.get(), static_cast<Qt::Key>(Qt::Key_1 + kind), Qt::ControlModifier);
    }
};

// What a widget shows, in one format whatever the platform paints in.
inline QImage Grabbed(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QRgb Opaque(QRgb color) {
    return color | 0xFF000000u;
}

}  // namespace editor_window_test
