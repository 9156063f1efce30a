/*
 * Checks the free functions behind palette word editing. They split a console word into ConsoleRgb
 * and join it back, turn a word into four-digit hex and parse it again, find other slots of the
 * same colour, and turn one slot change into the byte writes for a file.
 */
#include "common/PaletteWord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/GeneralError.h"

namespace {

using common::ConsoleRgb;

struct WordCase {
    std::uint16_t word;
    ConsoleRgb rgb;
    std::string hex;
};

TEST(PaletteWord, ComponentsStpAndHexOfTheWord) {
    // Red is bits 0-4, green 5-9, blue 10-14 and STP bit 15; so 0x00A5 splits into red 5, green 5,
    // blue 0, and hex is four upper-case digits.
    const WordCase cases[] = {
        {0x0000, {0, 0, 0, false}, "0000"},    {0x8000, {0, 0, 0, true}, "8000"},
        {0x7FFF, {31, 31, 31, false}, "7FFF"}, {0x001F, {31, 0, 0, false}, "001F"},
        {0x03E0, {0, 31, 0, false}, "03E0"},   {0x7C00, {0, 0, 31, false}, "7C00"},
        {0x8421, {1, 1, 1, true}, "8421"},     {0x00A5, {5, 5, 0, false}, "00A5"},
    };
    for (const WordCase& c : cases) {
        EXPECT_EQ(common::SplitConsoleWord(c.word), c.rgb) << c.hex;
        EXPECT_EQ(common::JoinConsoleWord(c.rgb), c.word) << c.hex;
        EXPECT_EQ(common::ConsoleWordHex(c.word), c.hex);
        EXPECT_EQ(common::ParseConsoleWordHex(c.hex), c.word);
    }
    // Joining clamps each component to 0-31, so 40, -1 and 32 give 31, 0 and 31, and STP adds
    // 0x8000, making 0xFC1F.
    EXPECT_EQ(common::JoinConsoleWord({40, -1, 32, true}), 0xFC1F);
}

TEST(PaletteWord, HexTextTheDialogAccepts) {
    // Accepted text is one to four hex digits in either case, with spaces around allowed. Empty or
    // blank text, five digits, non-hex characters, a 0x prefix and a sign are all refused.
    const std::pair<std::string, std::optional<std::uint16_t>> cases[] = {
        {"7fff", 0x7FFF},       {" 1F ", 0x001F},     {"8", 0x0008},           {"ffff", 0xFFFF},
        {"", std::nullopt},     {"  ", std::nullopt}, {"12345", std::nullopt}, {"G1", std::nullopt},
        {"0x10", std::nullopt}, {"-1", std::nullopt},
    };
    for (const auto& [text, word] : cases) {
        EXPECT_EQ(common::ParseConsoleWordHex(text), word) << '"' << text << '"';
    }
}

// The asked slot is left out and bit 15 is ignored on both sides. 0x8000 finds slot 0's 0x0000,
// and 0x001F finds slots 9 and 12 in ascending order.
TEST(PaletteWord, OtherSlotsOfTheSameColourBitFifteenAside) {
    common::ConsolePalette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = static_cast<std::uint16_t>(0x0400 * (i % 16) + 0x21);
    }
    palette[0] = 0x0000;
    palette[5] = 0x8000;
    palette[9] = 0x001F;
    palette[12] = 0x801F;
    EXPECT_EQ(common::SlotsOfSameColor(palette, 5, 0x8000), std::vector<int>{0});
    EXPECT_EQ(common::SlotsOfSameColor(palette, 3, 0x001F), (std::vector<int>{9, 12}));
    EXPECT_EQ(common::SlotsOfSameColor(palette, 9, 0x001F), std::vector<int>{12});
    EXPECT_TRUE(common::SlotsOfSameColor(palette, 9, 0x7FFF).empty());
}

// The slot's word lies at offset + 2 * slot, low byte first, and only bytes that differ are
// returned. Slot 2 sits at bytes 8-9, and changing it to 0x8421 writes just byte 9 as 0x84.
TEST(PaletteWord, WritesOnlyTheSlotsChangedBytesLittleEndian) {
    std::vector<std::uint8_t> file(40, 0);
    file[8] = 0x21;  // slot 2 of the palette at 4 holds 0x0021
    using Writes = common::ByteWrites;
    EXPECT_EQ(common::WritesForPaletteWord(file, 4, 2, 0x8421), (Writes{{8 + 1, 0x84}}));
    EXPECT_EQ(common::WritesForPaletteWord(file, 4, 2, 0x0021), Writes{});
    EXPECT_EQ(common::WritesForPaletteWord(file, 4, 15, 0x7FFF), (Writes{{34, 0xFF}, {35, 0x7F}}));
    // Throws when the word would end past the 40-byte file (10 + 30 + 1), when the slot is outside
    // 0-15 even though slot 16 at bytes 36-37 would fit, and for a negative slot or offset.
    EXPECT_THROW(common::WritesForPaletteWord(file, 10, 15, 1), common::GeneralError);
    EXPECT_THROW(common::WritesForPaletteWord(file, 4, 16, 1), common::GeneralError);
    EXPECT_THROW(common::WritesForPaletteWord(file, 4, -1, 1), common::GeneralError);
    EXPECT_THROW(common::WritesForPaletteWord(file, -2, 1, 1), common::GeneralError);
}

}  // namespace
