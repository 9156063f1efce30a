#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "common/BatchInteraction.h"
#include "editor/core/Editor.h"

namespace editor {

// The editor driven without its window: each step is the window's action on one page, with the
// file its dialog would have offered named up front. Every step answers whether it succeeded;
// a refusal has written its message (the window's) to the message stream.
class EditorSession {
public:
    // With `settingsFile` the editor reads the settings as at start-up (a missing or empty name
    // gives the defaults, as for a first run); without, nothing is read.
    EditorSession(std::ostream& messages, const std::string& exeDir,
                  const std::optional<std::string>& settingsFile = std::nullopt);
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    common::BatchInteraction& Ui() { return ui_; }
    Editor& GetEditor() { return editor_; }
    // Off unless the command line asks for them (--backup), whatever the settings say.
    void KeepBackups(bool on) { editor_.SetBackup(on); }
    // The page the game file was opened on.
    Page& OpenPage() { return editor_.GetPage(kind_); }

    // Opens the game file on the page (exact size); the first entry is then selected.
    bool Open(PageKind kind, const std::string& gameFile);
    // Chooses the entry in the list, as the user would; the palette group follows its rules.
    bool ChooseEntry(int entry);
    // Chooses palette item P in the radio group; false, with a message, when the selected entry
    // does not offer it. Pages without a group take item 0 only.
    bool ChoosePalette(int palette);
    bool Select(int entry, int palette) { return ChooseEntry(entry) && ChoosePalette(palette); }
    // Whether the selected entry offers palette item P (always item 0 on pages without a group).
    bool Offers(int palette) const;

    bool ExportBitmap(const std::string& path);
    bool ImportBitmap(const std::string& path);
    bool ExportPalette(const std::string& path, int format);
    bool ImportPalette(const std::string& path, int format);
    // Writes the changed game file in place, or to `output` (which then becomes the page's file).
    bool Save(const std::optional<std::string>& output);

private:
    // An action that ended without its effect and without a message (the window's menu item
    // would not have been available): says so, since the user has to learn why nothing happened.
    bool Done(int failuresBefore, bool effect, const char* action);

    std::ostream& messages_;
    common::BatchInteraction ui_;
    Editor editor_;
    PageKind kind_ = kUnitPage;
};

}  // namespace editor
