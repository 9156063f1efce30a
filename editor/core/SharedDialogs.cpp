/*
 * Runs the four shared file dialogs and remembers where each one was last pointed. Run first has
 * PrepareDialogPath merge the page's stored path with the dialog's memory. It then splits the
 * remembered file name into a starting folder and a name for the request, and records the chosen
 * path when the user confirms. Extension matching decides whether a remembered file name suits the
 * current use and may be carried over.
 */
#include "editor/core/SharedDialogs.h"

#include <algorithm>

#include "common/Paths.h"

namespace editor {

namespace {

char AsciiLower(char c) {
    // Only A-Z are folded, whatever the locale, so non-ASCII bytes must match exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

// The extension of the file name part, with its dot; empty when the name has none.
std::string_view ExtensionOf(std::string_view name) {
    // rfind on the name alone: "a.tar.bin" gives ".bin", and "README" gives nothing.
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

bool ExtensionMatches(const std::string& path, std::string_view extensionList) {
    const std::string name = common::FileNameOf(path);
    const std::string_view extension = ExtensionOf(name);
    if (extension.empty()) {
        return false;
    }
    while (!extensionList.empty()) {
        // Entries are split on newlines and a trailing carriage return is trimmed, so either line
        // ending works; e.g. ".bin\r\n.dat" tests ".bin", then ".dat".
        const auto end = extensionList.find('\n');
        std::string_view candidate = extensionList.substr(0, end);
        if (candidate.ends_with('\r')) {
            candidate.remove_suffix(1);
        }
        if (SameText(candidate, extension)) {
            return true;
        }
        // The last entry has no newline, so npos consumes the rest of the list and ends the loop.
        extensionList.remove_prefix(end == std::string_view::npos ? extensionList.size() : end + 1);
    }
    return false;
}

}  // namespace

void PrepareDialogPath(DialogMemory& dialog, std::string_view extensionList,
                       std::string storedPath) {
    const std::string current = dialog.fileName;
    const std::string currentName = common::FileNameOf(current);
    // A remembered name counts only when its extension is one that this use accepts.
    const bool currentMatches = !currentName.empty() && ExtensionMatches(current, extensionList);

    // With no stored path, a remembered name that fits (or no name at all) is kept as is; a name
    // that does not fit is replaced by its folder.
    if (storedPath.empty()) {
        if (currentName.empty() || currentMatches) {
            return;
        }
        storedPath = common::DirectoryPart(current);
    }
    // A stored folder takes the remembered file name when that name fits; e.g. folder "D:\game\"
    // and remembered "E:\old\UNIT.BIN" give "D:\game\UNIT.BIN".
    if (common::FileNameOf(storedPath).empty() && currentMatches) {
        storedPath += currentName;
    }
    // With still no file name, the dialog opens in that folder with an empty name field.
    if (common::FileNameOf(storedPath).empty()) {
        dialog.fileName.clear();
        dialog.initialDirectory = storedPath;
    } else {
        dialog.fileName = storedPath;
    }
}

std::optional<common::FileChoice> SharedDialogs::Run(common::UserInteraction& ui, DialogId id,
                                                     const DialogUse& use,
                                                     const std::string& storedPath) {
    DialogMemory& memory = Memory(id);
    PrepareDialogPath(memory, use.extensionList, storedPath);

    common::FileDialogRequest request;
    request.filter = use.filter;
    request.filterIndex = use.filterIndex;
    request.defaultExtension = use.defaultExtension;
    // A file name with a folder starts the dialog in that folder.
    const std::string folder = common::DirectoryPart(memory.fileName);
    // initialDirectory is used only when the remembered name carries no folder.
    request.initialDirectory = folder.empty() ? memory.initialDirectory : folder;
    request.fileName = common::FileNameOf(memory.fileName);
    request.previewPicture = id == DialogId::kOpenPicture;

    const bool opens = id == DialogId::kOpen || id == DialogId::kOpenPicture;
    // Both open dialogs use the open call, and only the picture one sets the preview flag.
    auto choice = opens ? ui.ChooseFileToOpen(request) : ui.ChooseFileToSave(request);
    if (choice) {
        // Only a confirmed choice is remembered; on cancel, the name that PrepareDialogPath set
        // stays in memory.
        memory.fileName = choice->path;
    }
    return choice;
}

}  // namespace editor
