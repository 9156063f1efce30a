#pragma once

// An editor started on a temporary folder, as the window starts it, with scripted answers.

#include <gtest/gtest.h>

#include <string>

#include "editor/core/Editor.h"
#include "tests/editor/core/SyntheticFiles.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

namespace editor_test {

class EditorFixture : public ::testing::Test {
protected:
    explicit EditorFixture(editor::Editor::PageDescriptions pages = editor::Editor::StandardPages())
        : editor(ui, std::move(pages)) {}

    void SetUp() override {
        editor.LoadSettings(dir.File("Vorlake.ini"), dir.File(""));
        editor.SwapFileMenu(editor.ActivePage());
        editor.StartPages();
        unitPath = dir.File("UNIT.BIN");
        original = SyntheticUnitBin();
        testing_support::WriteBytes(unitPath, original);
    }

    editor::Page& Unit() { return editor.GetPage(editor::kUnitPage); }

    // Opens a game file through the scripted open dialog.
    bool Open(int kind, const std::string& path) {
        ui.QueueOpenChoice(common::FileChoice{path, 1});
        return editor.OpenGameFile(kind);
    }
    // Imports a bitmap into the selected entry through the scripted picture dialog.
    void Import(int kind, const std::string& path) {
        ui.QueueOpenChoice(common::FileChoice{path, 1});
        editor.GetPage(kind).LoadBmpFile();
    }

    testing_support::TempDir dir;
    testing_support::ScriptedInteraction ui;
    editor::Editor editor;
    std::string unitPath;
    std::vector<std::uint8_t> original;
};

}  // namespace editor_test
