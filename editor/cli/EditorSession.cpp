/*
 * Runs single editor actions without a window by feeding queued answers to the editor's file
 * prompts. Each action first notes the UI's failure count, queues the path the prompt will take
 * and calls the page's action. Done then judges success. A new failure means the UI has already
 * reported it. Otherwise a visible effect, usually the page recording the queued path, must show,
 * or a message says the action did not take place. Open must come first, since it sets `kind_`,
 * which the later checks and messages use.
 */
#include "editor/cli/EditorSession.h"

#include <ostream>

#include "editor/cli/PageArgs.h"
#include "editor/core/EntryLabel.h"

namespace editor {

// Settings or the executable's directory are set before StartPages, and backups are switched off
// for the session.
EditorSession::EditorSession(std::ostream& messages, const std::string& exeDir,
                             const std::optional<std::string>& settingsFile)
    : messages_(messages), ui_(messages), editor_(ui_, Editor::StandardPages(), 0) {
    if (settingsFile) {
        editor_.LoadSettings(*settingsFile, exeDir);
    } else {
        editor_.Status().ExeDir = exeDir;
    }
    editor_.SetBackup(false);
    editor_.StartPages();
}

// The queues are cleared whether or not the action took them, so an unused answer cannot reach the
// next prompt. A rise in the failure count returns false without a message of its own.
bool EditorSession::Done(int failuresBefore, bool effect, const char* action) {
    ui_.ClearQueues();
    if (ui_.FailureCount() != failuresBefore) {
        return false;
    }
    if (!effect) {
        messages_ << "vorlake-cli: " << action << " did not take place on the "
                  << FactsOf(kind_)->tabCaption << " page\n";
        return false;
    }
    return true;
}

bool EditorSession::Open(PageKind kind, const std::string& gameFile) {
    // This is set before Done, whose message names this page's tab caption.
    kind_ = kind;
    const int before = ui_.FailureCount();
    ui_.QueueOpen(gameFile);
    const bool opened = editor_.OpenGameFile(kind);
    return Done(before, opened, "opening the game file");
}

// A page with no palette items offers only choice 0. Otherwise the choice must be in range and its
// item enabled.
bool EditorSession::Offers(int palette) const {
    const PaletteGroup& group = editor_.GetPage(kind_).Palettes();
    if (group.itemCount == 0) {
        return palette == 0;
    }
    return palette >= 0 && palette < group.itemCount &&
           group.itemEnabled[static_cast<std::size_t>(palette)];
}

bool EditorSession::ChooseEntry(int entry) {
    Page& page = OpenPage();
    const int before = ui_.FailureCount();
    page.ChooseEntry(entry);
    return Done(before, page.SelectedEntry() == entry, "choosing the entry");
}

bool EditorSession::ChoosePalette(int palette) {
    Page& page = OpenPage();
    if (!Offers(palette)) {
        // This lists the enabled choices, joined with ", ", for the message.
        std::string offered;
        for (int item = 0; item < page.Palettes().itemCount; ++item) {
            if (Offers(item)) {
                offered += (offered.empty() ? "" : ", ") + PaletteCaption(kind_, item);
            }
        }
        messages_ << "vorlake-cli: entry " << EntryLabel(page.SelectedEntry(), kind_)
                  << " does not offer " << PaletteCaption(kind_, palette) << " (it offers "
                  << offered << ")\n";
        return false;
    }
    // With no items there is nothing to choose, and Offers has already required choice 0.
    if (page.Palettes().itemCount == 0) {
        return true;
    }
    const int before = ui_.FailureCount();
    page.ChoosePalette(palette);
    return Done(before, page.Palettes().selected == palette, "choosing the palette");
}

bool EditorSession::ExportBitmap(const std::string& path) {
    Page& page = OpenPage();
    const int before = ui_.FailureCount();
    ui_.QueueSave(path);
    page.SaveBmpFile();
    return Done(before, *page.Paths().bmp == path, "the bitmap export");
}

bool EditorSession::ImportBitmap(const std::string& path) {
    Page& page = OpenPage();
    const int before = ui_.FailureCount();
    ui_.QueueOpen(path);
    page.LoadBmpFile();
    // An accepted bitmap that matches the entry changes no byte, yet it was imported.
    return Done(before, *page.Paths().bmp == path, "the bitmap import");
}

bool EditorSession::ExportPalette(const std::string& path, int format) {
    Page& page = OpenPage();
    const int before = ui_.FailureCount();
    // The format goes into the queue together with the path, for the palette file prompt.
    ui_.QueueSave(path, format);
    page.SavePalFile();
    const PagePaths paths = page.Paths();
    return Done(before, paths.pal && *paths.pal == path, "the palette export");
}

bool EditorSession::ImportPalette(const std::string& path, int format) {
    Page& page = OpenPage();
    const int before = ui_.FailureCount();
    ui_.QueueOpen(path, format);
    page.LoadPalFile();
    const PagePaths paths = page.Paths();
    return Done(before, paths.pal && *paths.pal == path, "the palette import");
}

// With an output path the page saves as that file. Without one it saves to the game file it
// opened. Success needs the page unchanged afterwards and its recorded game file equal to the
// target.
bool EditorSession::Save(const std::optional<std::string>& output) {
    Page& page = OpenPage();
    const int before = ui_.FailureCount();
    if (output) {
        ui_.QueueSave(*output);
        page.SaveAsBinFile();
    } else {
        page.SaveBinFile();
    }
    const std::string& target = output ? *output : *page.Paths().bin;
    return Done(before, page.State() == PageState::kUnchanged && *page.Paths().bin == target,
                "saving the game file");
}

}  // namespace editor
