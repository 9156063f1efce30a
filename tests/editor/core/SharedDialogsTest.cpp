/*
 * Checks how the file dialogs shared by the pages choose their starting folder and proposed name.
 * PrepareDialogPath combines a dialog's memory, its accepted extensions and a path stored in the
 * settings. SharedDialogs::Run prepares the memory, sends the request to the interaction and
 * remembers the chosen file, keeping a separate memory for each DialogId. The last test shows the
 * open dialog's memory from one page steering where another page's game-file dialog starts.
 */
#include "editor/core/SharedDialogs.h"

#include <gtest/gtest.h>

#include "editor/core/Editor.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

namespace editor {
namespace {

using testing_support::ScriptedInteraction;

// One case: the dialog memory before the call, a newline-separated list of accepted extensions,
// the stored path, and the memory expected afterwards.
struct PrepareCase {
    const char* name;
    DialogMemory before;
    const char* extensions;
    const char* stored;
    DialogMemory after;
};

TEST(PrepareDialogPath, StartsFromTheStoredPathAndTheDialogsLastUse) {
    // A stored path ending in a separator is a folder: it becomes the initial directory, and the
    // last file name joins it only when that name's extension is accepted. A stored full file name
    // becomes the proposed name as it is. With nothing stored, a last file of another kind gives
    // its folder and an empty name, while a matching last file leaves the memory untouched.
    const PrepareCase cases[] = {
        {"a folder from the settings opens there with no name",
         {"", "X:\\old\\"},
         ".bin",
         "C:\\data\\",
         {"", "C:\\data\\"}},
        {"a full file name is proposed as it is",
         {"E:\\x\\WLDFACE.BIN", ""},
         ".bin",
         "C:\\data\\UNIT.BIN",
         {"C:\\data\\UNIT.BIN", ""}},
        {"the last name of another page joins the stored folder when its extension matches",
         {"E:\\x\\WLDFACE.BIN", ""},
         ".bin",
         "C:\\data\\",
         {"C:\\data\\WLDFACE.BIN", ""}},
        {"extensions compare without regard to case",
         {"E:\\x\\face.BMP", ""},
         ".bmp",
         "C:\\pics\\",
         {"C:\\pics\\face.BMP", ""}},
        {"a last name of another kind does not join the folder",
         {"D:\\p\\x.pal", "Q:\\"},
         ".bin",
         "C:\\data\\",
         {"", "C:\\data\\"}},
        {"nothing stored: the last file's folder when its extension differs",
         {"D:\\p\\x.pal", ""},
         ".bin",
         "",
         {"", "D:\\p\\"}},
        {"nothing stored and a matching last file: the dialog stays as it was",
         {"E:\\x\\WLDFACE.BIN", "Q:\\"},
         ".bin",
         "",
         {"E:\\x\\WLDFACE.BIN", "Q:\\"}},
        {"nothing stored and no last file: unchanged", {"", "Q:\\"}, ".bin", "", {"", "Q:\\"}},
        {"one of several extensions matches",
         {"/home/u/a.dib", ""},
         ".bmp\n.dib",
         "/pics/",
         {"/pics/a.dib", ""}},
        {"a name without extension never matches",
         {"/home/u/README", ""},
         ".bin",
         "",
         {"", "/home/u/"}},
    };
    for (const auto& c : cases) {
        DialogMemory dialog = c.before;
        const std::string stored = c.stored;
        PrepareDialogPath(dialog, c.extensions, stored);
        EXPECT_EQ(dialog.fileName, c.after.fileName) << c.name;
        EXPECT_EQ(dialog.initialDirectory, c.after.initialDirectory) << c.name;
    }
}

TEST(SharedDialogs, RemembersTheChosenFileAndSplitsFolderAndName) {
    ScriptedInteraction ui;
    SharedDialogs dialogs;
    // The filter, a filter index, the default extension and the extensions used to match a
    // remembered name.
    const DialogUse use{"UNIT.BIN (*.bin)|*.bin", 1, "bin", ".bin"};

    ui.QueueOpenChoice(common::FileChoice{"/games/a/UNIT.BIN", 1});
    // The stored /games/ is a folder and the memory is empty, so the request opens there with no
    // name.
    ASSERT_TRUE(dialogs.Run(ui, DialogId::kOpen, use, "/games/"));
    EXPECT_EQ(ui.OpenRequests()[0].initialDirectory, "/games/");
    EXPECT_EQ(ui.OpenRequests()[0].fileName, "");
    EXPECT_EQ(ui.OpenRequests()[0].filter, "UNIT.BIN (*.bin)|*.bin");
    EXPECT_EQ(ui.OpenRequests()[0].defaultExtension, "bin");
    EXPECT_FALSE(ui.OpenRequests()[0].previewPicture);
    // The memory keeps the full chosen path, not just the name.
    EXPECT_EQ(dialogs.Memory(DialogId::kOpen).fileName, "/games/a/UNIT.BIN");

    // Cancelled: the dialog keeps what it was prepared with.
    EXPECT_FALSE(dialogs.Run(ui, DialogId::kOpen, use, "/other/"));
    EXPECT_EQ(ui.OpenRequests()[1].initialDirectory, "/other/");
    // The request splits the prepared memory into its folder and its bare name.
    EXPECT_EQ(ui.OpenRequests()[1].fileName, "UNIT.BIN");
    EXPECT_EQ(dialogs.Memory(DialogId::kOpen).fileName, "/other/UNIT.BIN");

    // The other dialogs keep their own memory; the picture open dialog previews.
    EXPECT_FALSE(dialogs.Run(ui, DialogId::kOpenPicture, {"p|*.bmp", 1, "bmp", ".bmp"}, ""));
    EXPECT_TRUE(ui.OpenRequests()[2].previewPicture);
    EXPECT_EQ(ui.OpenRequests()[2].fileName, "");
    EXPECT_FALSE(dialogs.Run(ui, DialogId::kSave, use, ""));
    // The save dialog shows up in SaveRequests, not in OpenRequests.
    EXPECT_EQ(ui.SaveRequests().size(), 1u);
}

TEST(SharedDialogs, APaletteOpenedOnOnePageSetsWhereAnotherPageOpensItsGameFile) {
    testing_support::TempDir dir;
    ScriptedInteraction ui;
    Editor editor(ui);
    editor.LoadSettings(dir.File("Vorlake.ini"), dir.File(""));
    editor.StartPages();
    // The open dialog was last closed on a palette file.
    editor.GetPage(kUnitPage).Context().dialogs.Memory(DialogId::kOpen).fileName = "D:\\p\\x.pal";
    // With no choice queued, the open returns false. The WLDF page has no stored path on a first
    // run, so the shared memory's x.pal, which does not match .bin, supplies only its folder.
    EXPECT_FALSE(editor.OpenGameFile(kWldfPage));
    ASSERT_EQ(ui.OpenRequests().size(), 1u);
    EXPECT_EQ(ui.OpenRequests()[0].initialDirectory, "D:\\p\\");
    EXPECT_EQ(ui.OpenRequests()[0].fileName, "");
    EXPECT_EQ(ui.OpenRequests()[0].filter, "WLDFACE.BIN (*.bin)|*.bin");
}

}  // namespace
}  // namespace editor
