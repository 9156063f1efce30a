#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/UserInteraction.h"

namespace editor {

// The four file dialogs all pages share: open (game and palette files), save (game files saved
// as, palette files), open picture (bitmap import, with a preview) and save picture (export).
enum class DialogId : int { kOpen = 0, kSave = 1, kOpenPicture = 2, kSavePicture = 3 };

// What a shared dialog keeps from one use to the next: the file name it was last prepared with
// or closed on, and the folder it starts in when it has no file name.
struct DialogMemory {
    std::string fileName;
    std::string initialDirectory;
};

// Sets where the dialog starts from the page's stored path (a full file name, a folder ending in
// a separator, or nothing) and what the dialog was last used for. The extension list holds one
// or more extensions such as ".bin", one per line, compared without regard to case.
void PrepareDialogPath(DialogMemory& dialog, std::string_view extensionList,
                       std::string storedPath);

// One use of a shared dialog.
struct DialogUse {
    std::string filter;  // "desc|pattern|desc|pattern"
    int filterIndex = 1;
    std::string defaultExtension;
    std::string extensionList;
};

class SharedDialogs {
public:
    // Prepares the dialog with PrepareDialogPath and runs it; nothing when the user cancels.
    std::optional<common::FileChoice> Run(common::UserInteraction& ui, DialogId id,
                                          const DialogUse& use, const std::string& storedPath);

    const DialogMemory& Memory(DialogId id) const { return memory_[Index(id)]; }
    DialogMemory& Memory(DialogId id) { return memory_[Index(id)]; }

private:
    static std::size_t Index(DialogId id) { return static_cast<std::size_t>(id); }
    std::array<DialogMemory, 4> memory_;
};

}  // namespace editor
