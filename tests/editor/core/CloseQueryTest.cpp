/*
 * Checks Editor::CloseQuery, which walks the pages in tab order and asks a save question for each
 * page that has changes. Every page opens a patterned file, and importing a picture gives a page
 * unsaved changes. The fixture's ui queues the answers ahead of time and records each message, so
 * a test can check the questions, the page states and the bytes on disk together. An answer of Yes
 * saves the page, No leaves it changed, and Cancel or a failed save stops the close.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/UserInteraction.h"
#include "editor/core/EntryImage.h"
#include "tests/editor/core/EditorFixture.h"

namespace editor_test {
namespace {

using editor::PageState;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// The standard pages, with a plain stand-in for drawing and storing entries on every page, so
// that an import can give each of them unsaved changes: the stored entry flips the first byte.
editor::Editor::PageDescriptions EditablePages() {
    auto pages = editor::Editor::StandardPages();
    for (auto& page : pages) {
        if (page.kind == editor::kUnitPage) {
            continue;
        }
        page.drawEntry = [](const editor::GameBuffer&, int, int, common::Bitmap& working) {
            editor::SizeWorkingBitmap(working, 10, 14);
        };
        // Each import flips the first byte. A single import therefore always changes the buffer,
        // which is what Change relies on.
        page.importEntry = [](const common::Bitmap&, common::BufferTransaction& buffer, int, int,
                              common::StpRule) { buffer.Touch(0, 1)[0] ^= 0xFF; };
    }
    return pages;
}

class CloseQuery : public EditorFixture {
protected:
    CloseQuery() : EditorFixture(EditablePages()) {}

    void SetUp() override {
        EditorFixture::SetUp();
        picture = dir.File("picture.bmp");
        WriteTestBmp(picture, 48, 48);
        // The files, the paths and the pages share the kind as their index, so paths[1] and
        // files[1] belong to kWldfPage. A seed of kind + 1 makes each file's pattern different.
        for (int kind = 0; kind < editor::kPageCount; ++kind) {
            const auto* facts = editor::FactsOf(kind);
            paths.push_back(dir.File(facts->tabCaption));
            files.push_back(PatternedBytes(static_cast<std::size_t>(facts->fileSize),
                                           static_cast<unsigned>(kind) + 1));
            WriteBytes(paths.back(), files.back());
            ASSERT_TRUE(Open(kind, paths.back()));
        }
    }

    void Change(int kind) {
        Import(kind, picture);
        ASSERT_EQ(editor.GetPage(kind).State(), PageState::kChanged);
    }

    PageState StateOf(int kind) { return editor.GetPage(kind).State(); }

    // Every recorded message must be a save question, so an error message would fail the test
    // here. AFailedSaveKeepsTheWindowOpen reads ui.Messages() directly for that reason.
    std::vector<std::string> Questions() const {
        std::vector<std::string> texts;
        for (const auto& message : ui.Messages()) {
            EXPECT_EQ(message.kind, common::kSaveQuestion);
            texts.push_back(message.text);
        }
        return texts;
    }

    std::string picture;
    std::vector<std::string> paths;
    std::vector<std::vector<std::uint8_t>> files;
};

TEST_F(CloseQuery, NothingChangedClosesWithoutAQuestion) {
    // With no page changed there is nothing to ask, and the window may close.
    EXPECT_TRUE(editor.CloseQuery());
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(CloseQuery, CancelAtTheFirstChangedPageAsksNothingMore) {
    Change(editor::kUnitPage);
    Change(editor::kFontPage);
    ui.QueueAnswer(common::kIdCancel);
    // Cancel on the unit page stops the walk at once: the font page is never asked about, and both
    // pages stay changed.
    EXPECT_FALSE(editor.CloseQuery());
    EXPECT_EQ(Questions(), (std::vector<std::string>{"UNIT.BIN への変更を保存しますか？"}));
    EXPECT_EQ(StateOf(editor::kUnitPage), PageState::kChanged);
    EXPECT_EQ(StateOf(editor::kFontPage), PageState::kChanged);
}

TEST_F(CloseQuery, YesSavesAndNoDeclinesInTabOrder) {
    for (int kind = 0; kind < editor::kPageCount; ++kind) {
        Change(kind);
    }
    ui.QueueAnswer(common::kIdNo);   // UNIT
    ui.QueueAnswer(common::kIdYes);  // WLDFACE
    ui.QueueAnswer(common::kIdNo);   // EVTFACE
    ui.QueueAnswer(common::kIdYes);  // FONT
    // The four queued answers are consumed in tab order, one per changed page.
    EXPECT_TRUE(editor.CloseQuery());
    EXPECT_EQ(Questions(),
              (std::vector<std::string>{
                  "UNIT.BIN への変更を保存しますか？", "WLDFACE.BIN への変更を保存しますか？",
                  "EVTFACE.BIN への変更を保存しますか？", "FONT.BIN への変更を保存しますか？"}));
    // The pages answered No keep their changes unsaved; the window closes all the same.
    EXPECT_EQ(StateOf(editor::kUnitPage), PageState::kChanged);
    EXPECT_EQ(StateOf(editor::kWldfPage), PageState::kUnchanged);
    EXPECT_EQ(StateOf(editor::kEvtfPage), PageState::kChanged);
    EXPECT_EQ(StateOf(editor::kFontPage), PageState::kUnchanged);
    EXPECT_EQ(ReadBytes(paths[0]), files[0]);
    EXPECT_EQ(ReadBytes(paths[1]), editor.GetPage(editor::kWldfPage).Buffer());
    // A saved file holds the page's buffer and no longer matches what was written in SetUp.
    EXPECT_NE(ReadBytes(paths[1]), files[1]);
    EXPECT_EQ(ReadBytes(paths[2]), files[2]);
    EXPECT_EQ(ReadBytes(paths[3]), editor.GetPage(editor::kFontPage).Buffer());
}

TEST_F(CloseQuery, APageAnsweredNoStaysChangedWhenALaterPageCancels) {
    Change(editor::kUnitPage);
    Change(editor::kEvtfPage);
    Change(editor::kFontPage);
    ui.QueueAnswer(common::kIdNo);
    ui.QueueAnswer(common::kIdCancel);
    // The Cancel on the second question stops the close, even though the first page was answered
    // No.
    EXPECT_FALSE(editor.CloseQuery());
    EXPECT_EQ(Questions().size(), 2u);
    EXPECT_EQ(StateOf(editor::kUnitPage), PageState::kChanged);
    EXPECT_EQ(StateOf(editor::kEvtfPage), PageState::kChanged);
    EXPECT_EQ(StateOf(editor::kFontPage), PageState::kChanged);
    EXPECT_EQ(ReadBytes(paths[0]), files[0]);

    // The next close asks about every changed page again, the one answered No included.
    ui.ClearMessages();
    ui.QueueAnswer(common::kIdNo);
    ui.QueueAnswer(common::kIdNo);
    ui.QueueAnswer(common::kIdNo);
    // A second close asks about the same three pages again, because answering No never marked any
    // of them unchanged.
    EXPECT_TRUE(editor.CloseQuery());
    EXPECT_EQ(Questions(), (std::vector<std::string>{"UNIT.BIN への変更を保存しますか？",
                                                     "EVTFACE.BIN への変更を保存しますか？",
                                                     "FONT.BIN への変更を保存しますか？"}));
}

TEST_F(CloseQuery, AFailedSaveKeepsTheWindowOpen) {
    Change(editor::kWldfPage);
    // The file's folder has gone, so the write fails with its own message.
    editor.Status().WLDF.BinPath = dir.File("gone/WLDFACE.BIN");
    // Yes triggers the save, which fails because its folder does not exist. CloseQuery then
    // returns false, and the page stays changed.
    ui.QueueAnswer(common::kIdYes);
    EXPECT_FALSE(editor.CloseQuery());
    // Two messages are expected: the question, then the save's own error. The size is checked
    // before Messages()[1] is read.
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[1].kind, common::kError);
    EXPECT_EQ(StateOf(editor::kWldfPage), PageState::kChanged);
}

}  // namespace
}  // namespace editor_test
