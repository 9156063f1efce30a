#include "editor/core/UnitPage.h"

#include <gtest/gtest.h>

#include "editor/core/EntryImage.h"

namespace editor {
namespace {

TEST(UnitPage, ImageOffsetsOnTheSheet) {
    struct Case {
        int entry;
        std::int32_t offset;
    };
    const Case cases[] = {{0, 0},      {9, 108},    {10, 5120},  {59, 25708}, {60, 32768},
                          {61, 32780}, {67, 32852}, {68, 37888}, {72, 37984}, {73, 44032},
                          {81, 50248}, {-1, 0},     {82, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(UnitEntryImage(c.entry), c.offset) << "entry " << c.entry;
    }
    // Entry 59 sits at sheet x 216, y 200.
    EXPECT_EQ(UnitEntryImage(59), 200 * 128 + 216 / 2);
}

TEST(UnitPage, PaletteOffsets) {
    struct Case {
        int entry;
        int palette;
        std::int32_t offset;
    };
    const Case cases[] = {
        {0, 0, 61440},  {0, 2, 61440},  {61, 0, 63392}, {62, 0, 63424}, {62, 1, 63456},
        {62, 2, 63488}, {81, 0, 65248}, {81, 1, 65280}, {81, 2, 65312}, {76, 3, 65344},
        {76, 2, 64832}, {-1, 0, 61440}, {82, 1, 61440},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnitEntryPalette(c.entry, c.palette), c.offset)
            << "entry " << c.entry << " palette " << c.palette;
    }
}

TEST(UnitPage, PaletteButtonRules) {
    using Enabled = std::array<bool, 4>;
    PaletteGroup group;
    group.itemCount = 4;

    // Entry 76 allows all four and keeps "パレットS".
    group.selected = 3;
    ASSERT_TRUE(SetUnitPaletteChoices(76, group));
    EXPECT_EQ(group.selected, 3);
    EXPECT_EQ(group.itemEnabled, (Enabled{true, true, true, true}));

    // Entry 80 falls back from "パレットS" to "パレット1".
    ASSERT_TRUE(SetUnitPaletteChoices(80, group));
    EXPECT_EQ(group.selected, 0);
    EXPECT_EQ(group.itemEnabled, (Enabled{true, true, true, false}));

    // Between three-palette entries a choice of "パレット3" survives.
    group.selected = 2;
    ASSERT_TRUE(SetUnitPaletteChoices(62, group));
    EXPECT_EQ(group.selected, 2);

    // Entry 10 after 70 with "パレット3": back to "パレット1", the others disabled.
    ASSERT_TRUE(SetUnitPaletteChoices(70, group));
    ASSERT_TRUE(SetUnitPaletteChoices(10, group));
    EXPECT_EQ(group.selected, 0);
    EXPECT_EQ(group.itemEnabled, (Enabled{true, false, false, false}));

    // Outside the page: refused, nothing changes.
    group.selected = 1;
    const PaletteGroup before = group;
    EXPECT_FALSE(SetUnitPaletteChoices(-1, group));
    EXPECT_FALSE(SetUnitPaletteChoices(82, group));
    EXPECT_EQ(group.selected, before.selected);
    EXPECT_EQ(group.itemEnabled, before.itemEnabled);
}

}  // namespace
}  // namespace editor
