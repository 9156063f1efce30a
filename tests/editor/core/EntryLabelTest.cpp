/*
 * Tests how entry labels are built for each page kind and how hint text files extend them.
 * EntryLabel turns an entry index and page kind into a hex code. LoadHintList reads the kind's
 * hint file from the executable folder and appends each line to the label of the entry in the same
 * position; it reports an unknown kind through the interaction object. SplitHintText accepts any
 * mix of line ends and reads both Shift-JIS and UTF-8 text. The last test drives a whole Editor,
 * where switching the font exchange option rebuilds the font page's labels from the file as it is
 * now and keeps the selection.
 */
#include "editor/core/EntryLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/Editor.h"
#include "editor/core/HintList.h"
#include "editor/core/PageKind.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

namespace editor {
namespace {

using testing_support::ScriptedInteraction;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Writes the text's bytes unchanged, so each test controls its line ends and byte-order marks
// exactly.
void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, {text.begin(), text.end()});
}

TEST(EntryLabel, FourKindsOfLabels) {
    struct Case {
        int index;
        int kind;
        const char* label;
    };
    // Font labels below 208 are plain four-digit hex. From 208 on, each run of 208 entries takes a
    // prefix D1, D2 and so on, followed by the position within the run in two digits. So 2199 =
    // 208 + 9·208 + 119 gives DA and 77. Evtf labels pair a block with a position counted from 1:
    // 9 is block 9 / 8 = 1 and position 9 % 8 + 1 = 2.
    const Case cases[] = {
        {0, kUnitPage, "00"},
        {81, kUnitPage, "51"},
        {159, kWldfPage, "9F"},
        {0, kEvtfPage, "00-01"},
        {9, kEvtfPage, "01-02"},
        {63, kEvtfPage, "07-08"},
        {0, kFontPage, "0000"},
        {207, kFontPage, "00CF"},
        {208, kFontPage, "D100"},
        {415, kFontPage, "D1CF"},
        {416, kFontPage, "D200"},
        {2199, kFontPage, "DA77"},
        {10, 9, "0A"},  // any other kind: two digits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntryLabel(c.index, c.kind), c.label) << c.index << " kind " << c.kind;
    }
}

class HintFiles : public ::testing::Test {
protected:
    std::string ExeDir() const { return dir.File(""); }
    // Returns an empty list when loading fails, so a failed load still reports the size checks
    // that follow instead of stopping on an empty optional.
    std::vector<std::string> Labels(int kind, bool exchange = false) {
        auto labels = LoadHintList(ui, kind, ExeDir(), exchange);
        EXPECT_TRUE(labels.has_value());
        return labels.value_or(std::vector<std::string>{});
    }
    TempDir dir;
    ScriptedInteraction ui;
};

TEST_F(HintFiles, WithoutAHintFileEveryEntryHasItsBareLabel) {
    // With no hint file the list sizes are 82 unit, 160 wldf, 64 evtf and 2200 font entries, and
    // no message is shown.
    const auto unit = Labels(kUnitPage);
    ASSERT_EQ(unit.size(), 82u);
    EXPECT_EQ(unit.front(), "00");
    EXPECT_EQ(unit.back(), "51");
    EXPECT_EQ(Labels(kWldfPage).size(), 160u);
    const auto evtf = Labels(kEvtfPage);
    ASSERT_EQ(evtf.size(), 64u);
    EXPECT_EQ(evtf[8], "01-01");
    const auto font = Labels(kFontPage, true);  // the exchange option changes nothing here
    ASSERT_EQ(font.size(), 2200u);
    EXPECT_EQ(font[208], "D100");
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(HintFiles, AShortFileNamesTheFirstEntries) {
    // Lines go to entries in order. Entries past the last line keep their bare label.
    WriteText(dir.File("HintUNIT.txt"), "A\r\n\r\nC\r\n");
    const auto labels = Labels(kUnitPage);
    ASSERT_EQ(labels.size(), 82u);
    EXPECT_EQ(labels[0], "00 - A");
    EXPECT_EQ(labels[1], "01 - ");  // an empty line still adds the separator
    EXPECT_EQ(labels[2], "02 - C");
    EXPECT_EQ(labels[3], "03");

    // A last line with no line end still names its entry.
    WriteText(dir.File("HintEVTFACE.txt"), "first\nsecond");
    const auto evtf = Labels(kEvtfPage);
    EXPECT_EQ(evtf[1], "00-02 - second");
    EXPECT_EQ(evtf[2], "00-03");
}

TEST_F(HintFiles, LinesBeyondTheEntryCountAreIgnored) {
    std::string text;
    // Gives 2300 lines for 2200 entries: the last 100 lines have no entry to name.
    for (int i = 0; i < 2300; ++i) {
        text += "glyph" + std::to_string(i) + "\n";
    }
    WriteText(dir.File("HintFONT.txt"), text);
    const auto labels = Labels(kFontPage);
    ASSERT_EQ(labels.size(), 2200u);
    EXPECT_EQ(labels.back(), "DA77 - glyph2199");
}

TEST_F(HintFiles, ShiftJisAndUtf8FilesReadAlike) {
    // "テスト" and "アイ" in Shift-JIS, as Japanese Windows writes them.
    WriteBytes(dir.File("HintWLDFACE.txt"),
               {0x83, 0x65, 0x83, 0x58, 0x83, 0x67, 0x0D, 0x0A, 0x83, 0x41, 0x83, 0x43});
    auto labels = Labels(kWldfPage);
    EXPECT_EQ(labels[0], "00 - テスト");
    EXPECT_EQ(labels[1], "01 - アイ");

    // The same names in UTF-8 with a byte-order mark.
    WriteText(dir.File("HintWLDFACE.txt"), "\xEF\xBB\xBFテスト\nアイ\n");
    labels = Labels(kWldfPage);
    EXPECT_EQ(labels[0], "00 - テスト");
    EXPECT_EQ(labels[1], "01 - アイ");
    EXPECT_EQ(labels[2], "02");
}

TEST_F(HintFiles, TheExchangeOptionPutsTheNameFirstOnTheFontPageOnly) {
    WriteText(dir.File("HintFONT.txt"), "a\nb\nc\n");
    WriteText(dir.File("HintUNIT.txt"), "a\nb\nc\n");
    // With exchange on, only the font page puts the hint before the code, and entries without a
    // hint keep the bare code.
    const auto font = Labels(kFontPage, true);
    EXPECT_EQ(font[1], "b - 0001");
    EXPECT_EQ(font[3], "0003");
    EXPECT_EQ(Labels(kFontPage, false)[1], "0001 - b");
    EXPECT_EQ(Labels(kUnitPage, true)[1], "01 - b");
}

TEST_F(HintFiles, AnUnknownPageKindIsAnInternalError) {
    // Kind 4 is none of the four page kinds, so no list comes back and one plain message is shown.
    EXPECT_FALSE(LoadHintList(ui, 4, ExeDir(), false).has_value());
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "E-R-R-O-R");
    EXPECT_EQ(ui.Messages()[0].kind, ScriptedInteraction::kPlain);
}

TEST(HintText, LineEndsOfEveryKind) {
    // A final line end adds no empty line, but a blank line before it does: "a\n\n" gives two
    // lines.
    EXPECT_EQ(SplitHintText("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitHintText("a\n"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(SplitHintText("a\n\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(SplitHintText("").empty());
    // Neither UTF-8 nor Shift-JIS: the ASCII part stays readable.
    const auto lines = SplitHintText("ok\xFF\xFF");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("ok"));
}

TEST(HintList, TheExchangeOptionRebuildsTheFontListKeepingTheSelection) {
    TempDir dir;
    WriteText(dir.File("HintFONT.txt"), "a\nb\nc\n");
    const std::string font = dir.File("FONT.BIN");
    // 77000 bytes is the only size the font page accepts.
    WriteBytes(font, std::vector<std::uint8_t>(77000, 0x1B));
    ScriptedInteraction ui;
    Editor editor(ui);
    editor.LoadSettings(dir.File("Vorlake.ini"), dir.File(""));
    editor.StartPages();
    Page& page = editor.GetPage(kFontPage);
    // With no file open, no entry is selected yet.
    EXPECT_EQ(page.SelectedEntry(), -1);

    ui.QueueOpenChoice(common::FileChoice{font, 1});
    ASSERT_TRUE(editor.OpenGameFile(kFontPage));
    page.ChooseEntry(2);
    // The revision is recorded so the test can see that switching the exchange option rebuilt the
    // list.
    const int revision = page.LabelsRevision();
    editor.SetFontExchange(true);
    EXPECT_GT(page.LabelsRevision(), revision);
    EXPECT_EQ(page.Labels()[2], "c - 0002");
    EXPECT_EQ(page.SelectedEntry(), 2);

    // The file is read again on every rebuild.
    WriteText(dir.File("HintFONT.txt"), "x\ny\nz\n");
    editor.SetFontExchange(false);
    EXPECT_EQ(page.Labels()[2], "0002 - z");
    EXPECT_EQ(page.SelectedEntry(), 2);
}

}  // namespace
}  // namespace editor
