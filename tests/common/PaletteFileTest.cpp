/*
 * Checks LoadPaletteFile and SavePaletteFile, along with the record converters they sit on,
 * against byte layouts built by hand. The expected files come from kColours, which pairs each
 * console word with the 8-bit red, green and blue a file stores for it. Loaded words are compared
 * back with bit 15 cleared. Loads that should fail start from Untouched(), so a test can see that
 * no slot was written. Each failure is checked for its return code and for the single message left
 * in the ScriptedInteraction.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/GameBmp.h"
#include "common/MyIOBmp.h"
#include "tests/support/ExactCopy.h"
#include "tests/support/MessageExpectations.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::ExactCopy;
using testing_support::ExpectOneError;
using testing_support::ReadBytes;
using testing_support::ScriptedInteraction;
using testing_support::TempDir;
using testing_support::WriteBytes;
using Bytes = std::vector<std::uint8_t>;
using Palette = std::array<std::uint16_t, 16>;

// Format index that selects the RIFF layout. The saving test shows that 0, kEdge and 7 all write
// the EDGE layout, so kEdge is only one such index.
constexpr int kRiff = common::kRiffPaletteFormat;
constexpr int kEdge = 2;

// Console colours with the red, green and blue a palette file holds for them; bit 15 of the
// last entries is set and must not reach the file.
struct Colour {
    std::uint16_t console;
    std::uint8_t red, green, blue;
};
// Each 8-bit value is v * 8 + v / 4 for the 5-bit component v, with red in bits 0-4, green in 5-9
// and blue in 10-14. For example, 0x0010 has red 16, giving 128 + 4 = 132, and 0x1234 gives 165,
// 140 and 33.
constexpr Colour kColours[16] = {
    {0x0000, 0, 0, 0},     {0x7FFF, 255, 255, 255}, {0x001F, 255, 0, 0},   {0x03E0, 0, 255, 0},
    {0x7C00, 0, 0, 255},   {0x0421, 8, 8, 8},       {0x0010, 132, 0, 0},   {0x041F, 255, 0, 8},
    {0x2108, 66, 66, 66},  {0x1234, 165, 140, 33},  {0x4321, 8, 206, 132}, {0x5555, 173, 82, 173},
    {0x2AAA, 82, 173, 82}, {0x7000, 0, 0, 231},     {0x8001, 8, 0, 0},     {0xFFFF, 255, 255, 255},
};

// Console words of kColours in slot order. The last two still carry bit 15, so saving must drop
// it.
Palette TestPalette() {
    Palette palette{};
    for (int i = 0; i < 16; ++i) {
        palette[i] = kColours[i].console;
    }
    return palette;
}

void Append(Bytes& bytes, const char* text) {
    for (; *text != '\0'; ++text) {
        bytes.push_back(static_cast<std::uint8_t>(*text));
    }
}

// Appends the low `size` bytes of value, least significant first; 0x0300 with size 2 gives 00 03.
void AppendLe(Bytes& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// 88 bytes in all. The RIFF size 80 is the total less the 8-byte RIFF header, and the chunk size
// 68 is the 4-byte version and count plus 16 four-byte entries. The version sits at 20, the count
// at 22, and the entries start at 24 as red, green, blue and a zero flags byte.
Bytes ExpectedRiffFile() {
    Bytes bytes;
    Append(bytes, "RIFF");
    AppendLe(bytes, 80, 4);
    Append(bytes, "PAL data");
    AppendLe(bytes, 68, 4);
    AppendLe(bytes, 0x0300, 2);
    AppendLe(bytes, 16, 2);
    for (const auto& c : kColours) {
        bytes.insert(bytes.end(), {c.red, c.green, c.blue, 0});
    }
    return bytes;
}

// A 10-byte header ("EDGE PAL" and a zero 16-bit word) followed by 256 three-byte entries, 778
// bytes in all. The 240 entries past the 16 colours stay zero.
Bytes ExpectedEdgeFile() {
    Bytes bytes;
    Append(bytes, "EDGE PAL");
    AppendLe(bytes, 0, 2);
    for (const auto& c : kColours) {
        bytes.insert(bytes.end(), {c.red, c.green, c.blue});
    }
    bytes.resize(778, 0);
    return bytes;
}

// Sentinel fill: a palette still equal to this after a failed load shows that no slot was written.
Palette Untouched() {
    Palette palette;
    palette.fill(0xABCD);
    return palette;
}

class PaletteFile : public testing::Test {
protected:
    // Loads into a palette that starts as Untouched().
    int Load(const std::string& name, int format, Palette& palette) {
        // Resetting first makes the caller's starting value irrelevant and lets a refused load be
        // compared with Untouched().
        palette = Untouched();
        return common::LoadPaletteFile(ui_, dir_.File(name), format, 16, palette.data());
    }

    TempDir dir_;
    // Collects the messages the calls report; successful calls are expected to leave it empty.
    ScriptedInteraction ui_;
};

TEST_F(PaletteFile, SavesTheRiffLayout) {
    const auto palette = TestPalette();
    ASSERT_EQ(common::SavePaletteFile(ui_, dir_.File("a.pal"), kRiff, 16, palette.data()), 0);
    EXPECT_EQ(ReadBytes(dir_.File("a.pal")), ExpectedRiffFile());
    EXPECT_TRUE(ui_.Messages().empty());
}

// The same file is rewritten on each pass, and every index other than kRiff must give identical
// EDGE bytes.
TEST_F(PaletteFile, SavesTheEdgeLayoutWhateverTheOtherIndex) {
    const auto palette = TestPalette();
    for (int format : {0, kEdge, 7}) {
        SCOPED_TRACE(format);
        ASSERT_EQ(common::SavePaletteFile(ui_, dir_.File("e.pal"), format, 16, palette.data()), 0);
        EXPECT_EQ(ReadBytes(dir_.File("e.pal")), ExpectedEdgeFile());
    }
    EXPECT_TRUE(ui_.Messages().empty());
}

// A 5-byte file already under the name is replaced by the 88-byte RIFF file, and the empty message
// list shows nothing was asked.
TEST_F(PaletteFile, SavingOverAnExistingFileAsksNothing) {
    WriteBytes(dir_.File("old.pal"), Bytes(5, 1));
    const auto palette = TestPalette();
    ASSERT_EQ(common::SavePaletteFile(ui_, dir_.File("old.pal"), kRiff, 16, palette.data()), 0);
    EXPECT_EQ(ReadBytes(dir_.File("old.pal")), ExpectedRiffFile());
    EXPECT_TRUE(ui_.Messages().empty());
}

// Entries 14 and 15 (0x8001 and 0xFFFF) come back as 0x0001 and 0x7FFF because a file holds no bit
// 15.
TEST_F(PaletteFile, RoundTripsInBothFormatsWithBit15Cleared) {
    const auto palette = TestPalette();
    for (int format : {kRiff, kEdge}) {
        SCOPED_TRACE(format);
        ASSERT_EQ(common::SavePaletteFile(ui_, dir_.File("p.pal"), format, 16, palette.data()), 0);
        Palette loaded{};
        ASSERT_EQ(Load("p.pal", format, loaded), 0);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(loaded[i], palette[i] & 0x7FFF) << i;
        }
    }
    EXPECT_TRUE(ui_.Messages().empty());
}

// Loading keeps the top 5 bits of each 8-bit value. Entry 2's (200, 9, 16) becomes 25, 1 and 2,
// while 7 drops to 0 and 255 becomes 31.
TEST_F(PaletteFile, ReducesFileColoursToConsolePrecision) {
    auto riff = ExpectedRiffFile();
    riff[24] = 7, riff[25] = 0, riff[26] = 0;        // entry 0
    riff[28] = 255, riff[29] = 255, riff[30] = 255;  // entry 1
    riff[32] = 200, riff[33] = 9, riff[34] = 16;     // entry 2
    WriteBytes(dir_.File("r.pal"), riff);
    Palette loaded{};
    ASSERT_EQ(Load("r.pal", kRiff, loaded), 0);
    EXPECT_EQ(loaded[0], 0x0000);
    EXPECT_EQ(loaded[1], 0x7FFF);
    EXPECT_EQ(loaded[2], 25 | 1 << 5 | 2 << 10);
    // Bit 15 is clear in every slot, including slots saved from words that had it set.
    for (auto color : loaded) {
        EXPECT_EQ(color & 0x8000, 0);
    }
}

// Bytes 4 and 7 of the RIFF size, 16 and 17 of the chunk size, and entry 0's flags at 27 may hold
// anything. The load still succeeds and reads entry 1 in place.
TEST_F(PaletteFile, IgnoresTheRiffAndChunkSizesAndTheFlags) {
    auto riff = ExpectedRiffFile();
    riff[4] = 0xFF, riff[7] = 0x12;  // RIFF size
    riff[16] = 0, riff[17] = 0x99;   // chunk size
    riff[27] = 0xFF;                 // flags of entry 0
    WriteBytes(dir_.File("sizes.pal"), riff);
    Palette loaded{};
    ASSERT_EQ(Load("sizes.pal", kRiff, loaded), 0);
    EXPECT_EQ(loaded[1], 0x7FFF);
    EXPECT_TRUE(ui_.Messages().empty());
}

// The count at offset 22 says 300 while the file holds 16 entries. The 88-byte size matches the 16
// asked, so the first 16 entries are read and slot 15 becomes 0x7FFF.
TEST_F(PaletteFile, AcceptsACountAboveSixteenAndReadsSixteen) {
    auto riff = ExpectedRiffFile();
    riff[22] = 300 & 0xFF, riff[23] = 300 >> 8;
    WriteBytes(dir_.File("300.pal"), riff);
    Palette loaded{};
    ASSERT_EQ(Load("300.pal", kRiff, loaded), 0);
    EXPECT_EQ(loaded[15], 0x7FFF);
}

// A count of 8, below the 16 asked, fails with -4 and a too-few-colours message, leaving the
// palette untouched.
TEST_F(PaletteFile, RefusesTooFewColours) {
    auto riff = ExpectedRiffFile();
    riff[22] = 8;
    WriteBytes(dir_.File("eight.pal"), riff);
    Palette loaded{};
    EXPECT_EQ(Load("eight.pal", kRiff, loaded), -4);
    ExpectOneError(ui_, "eight.pal のパレット数が足りません。");
    EXPECT_EQ(loaded, Untouched());
}

TEST_F(PaletteFile, RefusesFilesThatAreNoPalette) {
    struct Case {
        const char* what;
        int format;
        std::size_t offset;
        std::uint8_t value;
    };
    // Each case changes one byte of an identifier or of the version: offset 3 in "RIFF", offset 8
    // lowering the P of "PAL ", offset 15 in "data", offset 21 turning version 0x0300 into 0x0200,
    // and offset 7 in "EDGE PAL".
    const Case cases[] = {
        {"RIFF id", kRiff, 3, 'X'},   {"form type", kRiff, 8, 'p'}, {"chunk id", kRiff, 15, 'A'},
        {"version", kRiff, 21, 0x02}, {"EDGE id", kEdge, 7, 'X'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's message so ExpectOneError sees only this one.
        ui_.ClearMessages();
        auto bytes = c.format == kRiff ? ExpectedRiffFile() : ExpectedEdgeFile();
        bytes[c.offset] = c.value;
        WriteBytes(dir_.File("bad.pal"), bytes);
        Palette loaded{};
        EXPECT_EQ(Load("bad.pal", c.format, loaded), -3);
        ExpectOneError(ui_, "bad.pal はパレットファイルではありません。");
        EXPECT_EQ(loaded, Untouched());
    }
}

// The file size is checked against the asked format and count before the identifiers. An EDGE file
// (778 bytes) read as RIFF, a RIFF file (88) read as EDGE, and a 256-colour RIFF file (1048) read
// as 16 colours all give -2, not -3.
TEST_F(PaletteFile, RefusesFilesOfTheOtherFormatOrCountBySize) {
    WriteBytes(dir_.File("edge.pal"), ExpectedEdgeFile());
    WriteBytes(dir_.File("riff.pal"), ExpectedRiffFile());
    std::vector<std::uint16_t> wide(256, 0x1234);
    // A valid 256-entry record built by the record writer, sized by RiffPalSize.
    Bytes riff256(common::RiffPalSize(256));
    ASSERT_EQ(common::PaletteToRiffPal(256, wide.data(), riff256), 0);
    WriteBytes(dir_.File("riff256.pal"), riff256);

    struct Case {
        const char* name;
        int format;
    };
    for (const Case c :
         {Case{"edge.pal", kRiff}, Case{"riff.pal", kEdge}, Case{"riff256.pal", kRiff}}) {
        SCOPED_TRACE(c.name);
        ui_.ClearMessages();
        Palette loaded{};
        EXPECT_EQ(Load(c.name, c.format, loaded), -2);
        ExpectOneError(ui_, std::string(c.name) + " のファイルサイズが不正です。");
        EXPECT_EQ(loaded, Untouched());
    }
}

// A file that cannot be opened also returns -2, and the reader's message carries the code (1).
TEST_F(PaletteFile, MissingFileIsReportedByTheReader) {
    Palette loaded{};
    EXPECT_EQ(Load("none.pal", kRiff, loaded), -2);
    ExpectOneError(ui_, "none.pal を開けません。(1)");
}

// Counts other than 16 and 256 return -10 for both calls. No file is created, the 256-slot buffer
// keeps its 0xABCD fill and no message appears.
TEST_F(PaletteFile, RefusesOtherCountsSilently) {
    const auto palette = TestPalette();
    WriteBytes(dir_.File("riff.pal"), ExpectedRiffFile());
    std::vector<std::uint16_t> loaded(256, 0xABCD);
    for (int count : {0, 8, 15, 17, 255}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(common::SavePaletteFile(ui_, dir_.File("new.pal"), kRiff, count, palette.data()),
                  -10);
        EXPECT_EQ(common::LoadPaletteFile(ui_, dir_.File("riff.pal"), kRiff, count, loaded.data()),
                  -10);
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "new.pal"));
    EXPECT_EQ(loaded, std::vector<std::uint16_t>(256, 0xABCD));
    EXPECT_TRUE(ui_.Messages().empty());
}

// i * 257 repeats byte i in both halves (0x0000, 0x0101, ... 0xFFFF), so the upper half carries
// bit 15. RIFF grows to 24 + 256 * 4 = 1048 bytes, while EDGE stays 778 whatever the count.
TEST_F(PaletteFile, Handles256ColoursInBothFormats) {
    std::vector<std::uint16_t> palette(256);
    for (int i = 0; i < 256; ++i) {
        palette[i] = static_cast<std::uint16_t>(i * 257);
    }
    for (int format : {kRiff, kEdge}) {
        SCOPED_TRACE(format);
        const auto path = dir_.File("big.pal");
        ASSERT_EQ(common::SavePaletteFile(ui_, path, format, 256, palette.data()), 0);
        EXPECT_EQ(ReadBytes(path).size(), format == kRiff ? 1048u : 778u);
        std::vector<std::uint16_t> loaded(256);
        ASSERT_EQ(common::LoadPaletteFile(ui_, path, format, 256, loaded.data()), 0);
        for (int i = 0; i < 256; ++i) {
            EXPECT_EQ(loaded[i], palette[i] & 0x7FFF) << i;
        }
    }
}

// The records on their own, as the fuzzers reach them: short or odd spans never read or write
// past their end.
TEST(PaletteRecords, RefuseCountsAndSpansTooSmall) {
    // The writers refuse counts 0, 15 and 32, and spans one byte short of 88 or 778, with -1. The
    // unchanged 0xCC fill shows they wrote nothing.
    const auto palette = TestPalette();
    Bytes record(1048, 0xCC);
    for (int count : {0, 15, 32}) {
        EXPECT_EQ(common::PaletteToRiffPal(count, palette.data(), record), -1);
        EXPECT_EQ(common::PaletteToEdgePal(count, palette.data(), record), -1);
    }
    EXPECT_EQ(record, Bytes(1048, 0xCC));
    EXPECT_EQ(common::PaletteToRiffPal(16, palette.data(), std::span(record).first(87)), -1);
    EXPECT_EQ(common::PaletteToEdgePal(16, palette.data(), std::span(record).first(777)), -1);
    EXPECT_EQ(record, Bytes(1048, 0xCC));

    Palette loaded{};
    const auto riff = ExpectedRiffFile();
    const auto edge = ExpectedEdgeFile();
    // The readers answer -1 for an asked count of 8 before looking at the record.
    EXPECT_EQ(common::RiffPalToPalette(8, riff, loaded.data()), -1);
    EXPECT_EQ(common::EdgePalToPalette(8, edge, loaded.data()), -1);
    // Records cut short, each read from an exact-size copy so a read past its end shows.
    struct Cut {
        // Reader under test, called with the asked count, the record bytes and the output slots.
        int (*read)(int, std::span<const std::uint8_t>, std::uint16_t*);
        const Bytes& record;
        std::size_t size;
    };
    // 23 bytes cut into the count at 22-23, 87 and 777 stop one byte short of the last entry, and
    // 0 is empty. Each gives -2 and leaves loaded all zero.
    for (const Cut& cut :
         {Cut{common::RiffPalToPalette, riff, 23}, Cut{common::RiffPalToPalette, riff, 87},
          Cut{common::EdgePalToPalette, edge, 777}, Cut{common::EdgePalToPalette, edge, 0}}) {
        const ExactCopy copy(std::span(cut.record).first(cut.size));
        EXPECT_EQ(cut.read(16, copy.Bytes(), loaded.data()), -2) << cut.size;
    }
    EXPECT_EQ(loaded, Palette{});
}

TEST(PaletteRecords, CountBelowTheAskedOneComesBeforeTheSpanCheck) {
    // A RIFF record of 8 entries is 56 bytes: too few colours, not a damaged record.
    const auto palette = TestPalette();
    Bytes record(common::RiffPalSize(16));
    ASSERT_EQ(common::PaletteToRiffPal(16, palette.data(), record), 0);
    // Count 8 makes the 56-byte span exactly 24 + 8 * 4. Getting -3 rather than -2 shows the count
    // is compared with the asked 16 before the span is measured.
    record[22] = 8;
    Palette loaded{};
    EXPECT_EQ(
        common::RiffPalToPalette(16, ExactCopy(std::span(record).first(56)).Bytes(), loaded.data()),
        -3);
}

// Offset 10 + 3 * 15 + 2 = 57 is the blue of entry 15. From 58 on, the 0xCC fill must become zero.
// A 256-colour write of 0x7FFF then turns every entry byte into 255.
TEST(PaletteRecords, EdgeEntriesBeyondTheCountAreBlack) {
    std::vector<std::uint16_t> palette(256, 0x7FFF);
    Bytes record(778, 0xCC);
    ASSERT_EQ(common::PaletteToEdgePal(16, palette.data(), record), 0);
    EXPECT_EQ(record[10 + 3 * 15 + 2], 255);
    EXPECT_TRUE(std::all_of(record.begin() + 10 + 48, record.end(), [](auto b) { return b == 0; }));
    ASSERT_EQ(common::PaletteToEdgePal(256, palette.data(), record), 0);
    EXPECT_TRUE(std::all_of(record.begin() + 10, record.end(), [](auto b) { return b == 255; }));
}

}  // namespace
