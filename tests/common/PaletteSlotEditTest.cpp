/*
 * Drives PaletteSlotEdit, which edits the word of one palette slot through RGB, STP or hex input.
 * The tests check the word it builds, the preview palette, the change flag against the slot's old
 * word, and the warning when another slot shows the same colour.
 */
#include "common/PaletteSlotEdit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

common::ConsolePalette Palette() {
    common::ConsolePalette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = static_cast<std::uint16_t>(0x0400 * i + 0x0021);
    }
    palette[0] = 0x0000;
    palette[4] = 0x801F;
    palette[9] = 0x001F;
    return palette;
}

TEST(PaletteSlotEdit, EveryControlSetsTheOneWord) {
    common::PaletteSlotEdit edit(Palette(), 4);
    EXPECT_EQ(edit.OldWord(), 0x801F);
    EXPECT_FALSE(edit.Changed());

    // 1 | 2 << 5 | 3 << 10 is 0x0C41, and bit 15 kept from 0x801F gives 0x8C41.
    edit.SetRgb(1, 2, 3);  // STP stays as the slot had it
    EXPECT_EQ(edit.Word(), 0x8C41);
    edit.SetStp(false);
    EXPECT_EQ(edit.Word(), 0x0C41);
    EXPECT_TRUE(edit.SetHex("7fff"));
    EXPECT_EQ(edit.Rgb(), (common::ConsoleRgb{31, 31, 31, false}));
    EXPECT_FALSE(edit.SetHex("7fffe"));
    EXPECT_EQ(edit.Word(), 0x7FFF);
    // Components are clamped to 0-31 (99 to 31, -4 to 0), and STP stays off from 7FFF, giving
    // 0x7C1F.
    edit.SetRgb(99, -4, 31);
    EXPECT_EQ(edit.Word(), 0x7C1F);

    auto preview = Palette();
    preview[4] = 0x7C1F;
    EXPECT_EQ(edit.Preview(), preview);
    EXPECT_EQ(edit.OldWord(), 0x801F);
    EXPECT_TRUE(edit.Changed());
    EXPECT_TRUE(edit.SetHex("801F"));
    EXPECT_FALSE(edit.Changed());
}

TEST(PaletteSlotEdit, WarnsWithoutBlockingWhenAnotherSlotShowsTheColour) {
    common::PaletteSlotEdit edit(Palette(), 4);
    EXPECT_EQ(edit.DuplicateWarning(),
              "この色はスロット 9 と同じです。ゲームではインデックスで区別されますが、"
              "ペイントソフトでは見分けられません。");
    edit.SetHex("8000");  // opaque black against slot 0's transparent 0x0000
    EXPECT_EQ(edit.DuplicateWarning(),
              "この色はスロット 0 と同じです。ゲームではインデックスで区別されますが、"
              "ペイントソフトでは見分けられません。");
    // The word is 0x1CC5 plus bit 15 kept from 8000. No slot of Palette() has red 5, so the
    // warning is empty.
    edit.SetRgb(5, 6, 7);
    EXPECT_EQ(edit.DuplicateWarning(), "");
    EXPECT_EQ(edit.Word(), 0x9CC5);
}

}  // namespace
