// The File menu's batch actions on a page: every entry to bitmaps in a folder and back, under the
// selected palette choice, with progress, Cancel and the counts at the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/BmpFile.h"
#include "common/GeneralError.h"
#include "common/Paths.h"
#include "common/UserInteraction.h"
#include "editor/core/EntryLabel.h"
#include "editor/core/UnitPage.h"
#include "editor/core/WldfPage.h"
#include "tests/editor/core/BufferChecks.h"
#include "tests/editor/core/EditorFixture.h"
#include "tests/support/ScopedFaults.h"

namespace editor_test {
namespace {

namespace fs = std::filesystem;
using common::os::FileCall;
using editor::PageState;
using testing_support::ReadBytes;
using testing_support::ScriptedInteraction;
using testing_support::WriteBytes;

// Bytes between rows of a unit image in the page buffer, used by Runs and GamePixel below.
constexpr std::size_t kUnitStride = 128;

// Only names directly in the folder; subfolders are not entered.
std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(common::FromFsPath(entry.path().filename()));
    }
    return names;
}

class PageBatch : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        folder = dir.File("pictures");
        fs::create_directory(common::ToFsPath(folder));
        wldfPath = dir.File("WLDFACE.BIN");
        // The WLDFACE.BIN file is exactly the page's declared file size, so opening it succeeds.
        WriteBytes(wldfPath,
                   PatternedBytes(std::size_t(editor::FactsOf(editor::kWldfPage)->fileSize), 7));
    }
    editor::Page& Wldf() { return editor.GetPage(editor::kWldfPage); }
    std::string Picture(const std::string& label) const {
        return common::FromFsPath(common::ToFsPath(folder) / (label + ".bmp"));
    }
    // The batch command asks for a folder first, so the choice is queued before the call.
    void ExportAll(editor::Page& page) {
        ui.QueueFolderChoice(folder);
        page.SaveAllBmpFiles();
    }
    void ImportAll(editor::Page& page) {
        ui.QueueFolderChoice(folder);
        page.LoadAllBmpFiles();
    }
    // The bytes the page's single export writes for the entry under the palette choice.
    std::vector<std::uint8_t> SingleExport(editor::Page& page, int entry, int palette) {
        // This also changes the page's chosen entry and palette, so tests call it only after the
        // batch has run.
        page.ChooseEntry(entry);
        page.ChoosePalette(palette);
        return common::EncodeBmp(page.Working());
    }

    std::string folder;
    std::string wldfPath;
};

TEST_F(PageBatch, ExportWritesEveryEntryThatOffersTheChoiceAndCountsTheRest) {
    ASSERT_TRUE(Open(editor::kWldfPage, wldfPath));
    // The batch uses the chosen palette 1 for every entry; the chosen entry does not limit it.
    Wldf().ChooseEntry(70);
    Wldf().ChoosePalette(1);
    ExportAll(Wldf());

    // Only entries 63 to 82 (3F to 52) have a second palette choice.
    std::set<std::string> expected;
    // Labels are hexadecimal, so entries 63 to 82 are 3F to 52. Twenty written plus 140 skipped
    // makes 160, the progress total.
    for (int entry = 63; entry <= 82; ++entry) {
        expected.insert(editor::EntryLabel(entry, editor::kWldfPage) + ".bmp");
    }
    EXPECT_EQ(NamesIn(common::ToFsPath(folder)), expected);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text,
              "20 個の画像を " + folder +
                  " に書き出しました。\r\nパレット2 のない 140 項目は飛ばしました。");
    EXPECT_EQ(ui.Messages()[0].kind, common::kInformation);
    ASSERT_EQ(ui.ProgressShown().size(), 1u);
    EXPECT_EQ(ui.ProgressShown()[0].total, 160);
    EXPECT_EQ(ui.ProgressShown()[0].done, 160);
    // The batch writes what the single export of each entry writes.
    for (const int entry : {63, 70, 82}) {
        EXPECT_EQ(ReadBytes(Picture(editor::EntryLabel(entry, editor::kWldfPage))),
                  SingleExport(Wldf(), entry, 1))
            << "entry " << entry;
    }
}

TEST_F(PageBatch, FolderDialogStartsInThePagesImageFolderAndRemembersTheChoice) {
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    // The dialog starts in the folder of the remembered picture. Afterwards the remembered path
    // keeps the name hero.bmp but moves to the chosen folder.
    editor.Status().UNIT.BmpPath = dir.File("old/hero.bmp");
    ExportAll(Unit());
    ASSERT_EQ(ui.FolderRequests().size(), 1u);
    EXPECT_EQ(ui.FolderRequests()[0].title, "全画像 書き出し");
    EXPECT_EQ(ui.FolderRequests()[0].initialDirectory, dir.File("old/"));
    EXPECT_EQ(editor.Status().UNIT.BmpPath,
              common::FromFsPath(common::ToFsPath(folder) / "hero.bmp"));
    // One file per unit entry: 82 files, named 00 to 51.
    EXPECT_EQ(NamesIn(common::ToFsPath(folder)).size(), 82u);
}

TEST_F(PageBatch, CancelledOrFailedExportLeavesTheFolderAsItWas) {
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    const std::vector<std::uint8_t> old = PatternedBytes(100, 3);
    WriteBytes(Picture("05"), old);

    // Cancelling after 40 of 82 entries leaves even 05.bmp untouched and shows no message.
    ui.CancelProgressAfter(40);
    ExportAll(Unit());
    EXPECT_EQ(ui.ProgressShown().back().done, 40);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(NamesIn(common::ToFsPath(folder)), std::set<std::string>{"05.bmp"});
    EXPECT_EQ(ReadBytes(Picture("05")), old);

    {
        testing_support::ScopedFaults faults;
        // Only the replacement of 20.bmp fails, after the 32 files 00 to 1F.
        faults.Fail(FileCall::kReplace, 1, "20.bmp");
        ExportAll(Unit());
        EXPECT_EQ(faults.Struck(), 1);
    }
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "20.bmp への書込に失敗しました。");
    // The files before the failure are whole new ones, the others as they were; no temporaries.
    const auto names = NamesIn(common::ToFsPath(folder));
    EXPECT_EQ(names.size(), 32u);  // 00.bmp to 1F.bmp
    EXPECT_FALSE(names.contains("20.bmp"));
    EXPECT_EQ(ReadBytes(Picture("05")), SingleExport(Unit(), 5, 0));
    for (const std::string& name : names) {
        // Every name is two hexadecimal digits plus ".bmp", so any leftover temporary file would
        // show here.
        EXPECT_EQ(name.size(), 6u) << name;
    }
}

TEST_F(PageBatch, ImportChangesOnlyTheRectanglesAndPalettesOfThePresentFiles) {
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    Unit().ChooseEntry(70);
    Unit().ChoosePalette(1);
    // Entry 0 has no second palette, so this file counts as skipped. notes.bmp matches no label
    // and is not counted at all.
    WriteTestBmp(Picture("00"), 24, 40);  // no second palette: skipped
    // Labels 40 and 46 are entries 64 and 70.
    WriteTestBmp(Picture("40"), 24, 40);
    WriteTestBmp(Picture("46"), 48, 48);
    WriteTestBmp(dir.File("pictures/notes.bmp"), 24, 40);  // no entry's label: passed over
    const std::vector<std::uint8_t> before = Unit().Buffer();

    ImportAll(Unit());
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text,
              "2 個の画像を " + folder +
                  " から読み込みました。\r\nパレット2 のない 1 項目は飛ばしました。");
    EXPECT_EQ(Unit().State(), PageState::kChanged);
    // The 24-pixel-wide picture may change 12 bytes in each of 40 rows spaced 128 apart, plus 32
    // palette bytes. The 48-wide one may change 24 bytes across 48 rows.
    const Runs allowed[] = {
        {std::size_t(editor::UnitEntryImage(64)), 12, 40, kUnitStride},
        {std::size_t(editor::UnitEntryPalette(64, 1)), 32},
        {std::size_t(editor::UnitEntryImage(70)), 24, 48, kUnitStride},
        {std::size_t(editor::UnitEntryPalette(70, 1)), 32},
    };
    for (const std::size_t offset : ChangedOffsets(before, Unit().Buffer())) {
        EXPECT_TRUE(std::any_of(std::begin(allowed), std::end(allowed),
                                [offset](const Runs& r) { return r.Contains(offset); }))
            << "byte " << offset << " changed";
    }
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            ASSERT_EQ(GamePixel(Unit().Buffer(), std::size_t(editor::UnitEntryImage(70)),
                                kUnitStride, x, y),
                      TestPixel(x, y));
        }
    }
    // Only the buffer changed: the game file waits for the user's save.
    EXPECT_EQ(ReadBytes(unitPath), original);
}

TEST_F(PageBatch, ARefusedCancelledOrEmptyImportChangesNothing) {
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    const std::vector<std::uint8_t> before = Unit().Buffer();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string message;
        int kind;
    };
    // Each case starts from an emptied folder and cleared messages; a kind of 0 means no message
    // is expected.
    const Case cases[] = {
        {"a picture too small",
         [&] {
             WriteTestBmp(Picture("00"), 24, 40);
             // The 20-wide 01.bmp refuses the whole import even though 00 and 02 fit, so no
             // picture is applied before all are checked.
             WriteTestBmp(Picture("01"), 20, 40);
             WriteTestBmp(Picture("02"), 24, 40);
         },
         "01.bmp はビットマップサイズが異なります。", common::kError},
        {"a damaged picture",
         [&] {
             WriteTestBmp(Picture("00"), 24, 40);
             // Only the two header letters and two zero bytes, too short to be read as a bitmap.
             WriteBytes(Picture("01"), {'B', 'M', 0, 0});
         },
         "", ScriptedInteraction::kGeneralError},
        {"cancelled after the last picture",
         [&] {
             WriteTestBmp(Picture("00"), 24, 40);
             WriteTestBmp(Picture("51"), 48, 48);
             // Cancelling once progress has reached all 82 entries still applies nothing.
             ui.CancelProgressAfter(82);
         },
         "", 0},
        {"no picture named after an entry", [&] { WriteTestBmp(Picture("hero"), 24, 40); },
         folder + " には項目名の画像 (00.bmp など) がありません。", common::kWarning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(common::ToFsPath(folder));
        fs::create_directory(common::ToFsPath(folder));
        ui.ClearMessages();
        c.arrange();
        // A damaged picture throws GeneralError out of LoadAllBmpFiles instead of showing a
        // message itself.
        try {
            ImportAll(Unit());
        } catch (const common::GeneralError& damaged) {
            // The window turns it into the general error report; it names the file.
            ui.ShowGeneralError(damaged.what());
        }
        EXPECT_EQ(Unit().Buffer(), before);
        EXPECT_EQ(Unit().State(), PageState::kUnchanged);
        if (c.kind == 0) {
            EXPECT_TRUE(ui.Messages().empty());
            continue;
        }
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].kind, c.kind);
        if (!c.message.empty()) {
            EXPECT_EQ(ui.Messages()[0].text, c.message);
        } else {
            // rfind from position 0 returning 0 means the report begins with the file's name.
            EXPECT_EQ(ui.Messages()[0].text.rfind("01.bmp", 0), 0u) << ui.Messages()[0].text;
        }
    }
}

TEST_F(PageBatch, NothingHappensWithoutAFileOrAFolder) {
    // No game file open: the menu items are unavailable.
    Unit().SaveAllBmpFiles();
    // Without an open file, neither command asks for a folder.
    Unit().LoadAllBmpFiles();
    EXPECT_TRUE(ui.FolderRequests().empty());
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    // An empty choice closes the folder dialog, and each command then returns without progress,
    // messages or files.
    ui.QueueFolderChoice(std::nullopt);
    Unit().SaveAllBmpFiles();
    ui.QueueFolderChoice(std::nullopt);
    Unit().LoadAllBmpFiles();
    EXPECT_TRUE(ui.ProgressShown().empty());
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_TRUE(NamesIn(common::ToFsPath(folder)).empty());
    EXPECT_EQ(ui.FolderRequests().size(), 2u);
}

}  // namespace
}  // namespace editor_test
