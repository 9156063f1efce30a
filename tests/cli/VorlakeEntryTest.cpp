// One entry at a time: the entry list, export, import and the palette files, run as the window's
// actions would run them.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "common/GameBmp.h"
#include "common/PngFile.h"
#include "editor/core/Editor.h"
#include "editor/core/EvtfPage.h"
#include "editor/core/GlyphCodec.h"
#include "editor/core/UnitPage.h"
#include "editor/core/WldfPage.h"
#include "tests/cli/CliFixture.h"

namespace cli_test {
namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// `page` must be one of the four page kinds; their values index this table in this order.
const char* PageName(editor::PageKind page) {
    static const char* const kNames[] = {"unit", "wldface", "evtface", "font"};
    return kNames[page];
}

// The byte offsets an import into the entry may change: its image (rows `stride` apart) and the
// palette that imports address.
std::set<std::size_t> EntryBytes(editor::PageKind page, int entry, int palette, int width,
                                 int height) {
    // Each image row takes rowBytes bytes, with rows `stride` bytes apart. For example, a 24×40
    // unit entry is 40 rows of 12 bytes, 128 apart, plus one 32-byte palette. FONT entries add
    // their kGlyphBytes glyph bytes and no palette.
    std::set<std::size_t> bytes;
    const auto addRows = [&](std::size_t image, std::size_t stride, std::size_t rowBytes) {
        for (int y = 0; y < height; ++y) {
            for (std::size_t x = 0; x < rowBytes; ++x) {
                bytes.insert(image + static_cast<std::size_t>(y) * stride + x);
            }
        }
    };
    const auto addPalette = [&](std::int32_t offset) {
        for (std::size_t i = 0; i < 32; ++i) {
            bytes.insert(static_cast<std::size_t>(offset) + i);
        }
    };
    // Two 4-bit pixels share a byte, so a row of `width` pixels spans width / 2 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(width / 2);
    switch (page) {
        case editor::kUnitPage:
            addRows(editor::UnitEntryImage(entry), 128, rowBytes);
            addPalette(editor::UnitEntryPalette(entry, palette));
            break;
        case editor::kWldfPage:
            addRows(editor::WldfEntryImage(entry), 128, rowBytes);
            addPalette(editor::WldfFilePalette(entry, palette));
            break;
        case editor::kEvtfPage:
            addRows(editor::EvtfEntryImage(entry), 16, rowBytes);
            // EVTFACE has no palette choice: the palette comes from the entry alone.
            addPalette(editor::EvtfEntryPalette(entry));
            break;
        case editor::kFontPage:
            for (int i = 0; i < editor::kGlyphBytes; ++i) {
                bytes.insert(static_cast<std::size_t>(editor::FontGlyphOffset(entry) + i));
            }
            break;
    }
    return bytes;
}

// Copies the bitmap's whole colour table, as many entries as ColorTableSize reports.
std::vector<common::RgbQuad> ColorTable(const common::Bitmap& bitmap) {
    std::vector<common::RgbQuad> table(static_cast<std::size_t>(bitmap.ColorTableSize()));
    bitmap.GetColorTable(0, bitmap.ColorTableSize(), table.data());
    return table;
}

// Compares pixel indices, not colours, so two pictures with different palettes can still match.
// `actual` must be a 4-bit bitmap. Colour tables are compared only when `compareColors` is set.
void ExpectSamePicture(const common::Bitmap& actual, const common::Bitmap& expected,
                       bool compareColors) {
    ASSERT_EQ(actual.Format(), common::PixelFormat::k4Bit);
    ASSERT_EQ(actual.Width(), expected.Width());
    ASSERT_EQ(actual.Height(), expected.Height());
    if (compareColors) {
        EXPECT_EQ(ColorTable(actual), ColorTable(expected));
    }
    int differing = 0;
    for (int y = 0; y < expected.Height(); ++y) {
        for (int x = 0; x < expected.Width(); ++x) {
            differing += actual.PixelValue(x, y) != expected.PixelValue(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
}

// An entry of a page under a palette choice (the item index, --palette minus 1).
struct EntryCase {
    editor::PageKind page;
    int entry;
    int palette;
};

// EVTFACE and FONT take no --palette. The others pass the 1-based option, so palette index 2
// becomes "--palette 3".
std::vector<std::string> PaletteOption(const EntryCase& c) {
    if (c.page == editor::kEvtfPage || c.page == editor::kFontPage) {
        return {};
    }
    return {"--palette", std::to_string(c.palette + 1)};
}

// The cases include each page's first and last entry, using the counts from the list test: unit 81
// of 82, WLDFACE 159 of 160, EVTFACE 63 of 64, FONT 2199 of 2200. Entries 70 and 76 are tried
// under palettes other than the first.
const EntryCase kEntryCases[] = {
    {editor::kUnitPage, 0, 0},   {editor::kUnitPage, 59, 0},   {editor::kUnitPage, 70, 1},
    {editor::kUnitPage, 76, 3},  {editor::kUnitPage, 81, 2},   {editor::kWldfPage, 10, 0},
    {editor::kWldfPage, 70, 0},  {editor::kWldfPage, 70, 2},   {editor::kWldfPage, 159, 0},
    {editor::kEvtfPage, 9, 0},   {editor::kEvtfPage, 63, 0},   {editor::kFontPage, 0, 0},
    {editor::kFontPage, 300, 0}, {editor::kFontPage, 2199, 0},
};

class VorlakeEntry : public CliFixture {};

// The exported file must equal what the page description's drawEntry paints from the same bytes,
// colour table included, and stderr must stay empty.
TEST_F(VorlakeEntry, ExportWritesWhatThePageShows) {
    const auto pages = editor::Editor::StandardPages();
    for (const EntryCase& c : kEntryCases) {
        SCOPED_TRACE(std::string(PageName(c.page)) + " " + std::to_string(c.entry));
        const std::string game = VorlakeSample(PageName(c.page));
        const std::string out = File("entry.bmp");
        std::vector<std::string> args = {"export", PageName(c.page), game, std::to_string(c.entry),
                                         out};
        const auto option = PaletteOption(c);
        args.insert(args.end(), option.begin(), option.end());
        const Outcome run = Vorlake(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.err.empty()) << run.err;

        const auto buffer = ReadBytes(game);
        common::Bitmap shown;
        const auto& description = pages[static_cast<std::size_t>(c.page)];
        // The bitmap is sized only when the page gives a width. Otherwise it is handed to
        // drawEntry as constructed.
        if (description.bitmapWidth > 0) {
            shown.Reset(common::PixelFormat::k4Bit, description.bitmapWidth,
                        description.bitmapHeight);
        }
        description.drawEntry(buffer, c.entry, c.palette, shown);
        ExpectSamePicture(LoadBitmap(out), shown, true);
    }
}

// The picture with its colours written out, as a paint program saves it in true colour.
void WriteTrueColourCopy(const std::string& from, const std::string& to) {
    // The source is fully loaded first, so `to` may name the same file as `from`. The copy is
    // always PNG-encoded, whatever its name.
    const common::Bitmap indexed = LoadBitmap(from);
    common::Bitmap copy(common::PixelFormat::k24Bit, indexed.Width(), indexed.Height());
    for (int y = 0; y < indexed.Height(); ++y) {
        for (int x = 0; x < indexed.Width(); ++x) {
            copy.SetPixelValue(x, y, indexed.PixelColor(x, y));
        }
    }
    WriteBytes(to, common::EncodePng(copy));
}

// The three pictures are a BMP, a PNG with an upper-case extension, and a PNG saved again in true
// colour. Each must import back to the unchanged game file, both in place and through --output.
TEST_F(VorlakeEntry, ImportOfAnExportLeavesTheGameFileAsItWas) {
    struct Picture {
        std::string name;
        bool trueColourCopy;  // the export saved again without its colour table
    };
    const Picture pictures[] = {{"entry.bmp", false}, {"entry.PNG", false}, {"entry.png", true}};
    for (const auto& [name, trueColourCopy] : pictures) {
        for (const EntryCase& c : kEntryCases) {
            SCOPED_TRACE(name + (trueColourCopy ? " (true colour) " : " ") + PageName(c.page) +
                         " " + std::to_string(c.entry));
            const std::string game = VorlakeSample(PageName(c.page));
            const auto before = ReadBytes(game);
            const std::string picture = File(name);
            const auto option = PaletteOption(c);
            std::vector<std::string> exportArgs = {"export", PageName(c.page), game,
                                                   std::to_string(c.entry), picture};
            exportArgs.insert(exportArgs.end(), option.begin(), option.end());
            ASSERT_EQ(Vorlake(exportArgs).status, 0);
            // The name chooses the format, in any case.
            EXPECT_EQ(ReadBytes(picture)[0], name.ends_with(".bmp") ? 'B' : 0x89);
            if (trueColourCopy) {
                WriteTrueColourCopy(picture, picture);
            }

            std::vector<std::string> importArgs = {"import", PageName(c.page), game,
                                                   std::to_string(c.entry), picture};
            importArgs.insert(importArgs.end(), option.begin(), option.end());
            const Outcome inPlace = Vorlake(importArgs);
            ASSERT_EQ(inPlace.status, 0) << inPlace.err;
            EXPECT_TRUE(inPlace.err.empty());
            EXPECT_EQ(ReadBytes(game), before);

            importArgs.insert(importArgs.end(), {"--output", File("copy.bin")});
            ASSERT_EQ(Vorlake(importArgs).status, 0);
            EXPECT_EQ(ReadBytes(File("copy.bin")), before);
        }
    }
}

// The export is done first only to learn the entry's size. A 64×64 picture is then imported into
// out.bin. The changed bytes must all lie in EntryBytes, and the entry, decoded again with
// drawEntry, must hold the picture's top-left pixel indices.
TEST_F(VorlakeEntry, ImportChangesOnlyTheEntryAndTheAddressedPalette) {
    const auto pages = editor::Editor::StandardPages();
    for (const EntryCase& c : kEntryCases) {
        SCOPED_TRACE(std::string(PageName(c.page)) + " " + std::to_string(c.entry));
        const std::string game = VorlakeSample(PageName(c.page));
        const auto before = ReadBytes(game);
        const std::string exported = File("entry.bmp");
        const auto option = PaletteOption(c);
        std::vector<std::string> exportArgs = {"export", PageName(c.page), game,
                                               std::to_string(c.entry), exported};
        exportArgs.insert(exportArgs.end(), option.begin(), option.end());
        ASSERT_EQ(Vorlake(exportArgs).status, 0);
        // Only the exported bitmap's width and height are used from here on.
        const common::Bitmap size = LoadBitmap(exported);

        // Larger than the entry: its top-left part is taken.
        const std::string picture = File("new.bmp");
        WriteTestBmp(picture, 64, 64, c.entry);
        const std::string output = File("out.bin");
        std::vector<std::string> importArgs = {
            "import", PageName(c.page), game, std::to_string(c.entry), picture, "--output", output};
        importArgs.insert(importArgs.end(), option.begin(), option.end());
        const Outcome run = Vorlake(importArgs);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadBytes(game), before);

        const auto after = ReadBytes(output);
        ASSERT_EQ(after.size(), before.size());
        const auto allowed = EntryBytes(c.page, c.entry, c.palette, size.Width(), size.Height());
        const auto changed = Differences(before, after);
        EXPECT_FALSE(changed.empty());
        for (const std::size_t offset : changed) {
            EXPECT_TRUE(allowed.count(offset)) << "byte " << offset << " changed";
        }

        // The entry now holds the picture's top-left pixels (folded to four shades on FONT).
        common::Bitmap stored(common::PixelFormat::k4Bit, size.Width(), size.Height());
        const common::Bitmap source = LoadBitmap(picture);
        for (int y = 0; y < size.Height(); ++y) {
            for (int x = 0; x < size.Width(); ++x) {
                const std::uint32_t value = source.PixelValue(x, y);
                // FONT keeps two bits per pixel, so an index of 13 (binary 1101) is stored as 1.
                stored.SetPixelValue(x, y, c.page == editor::kFontPage ? value & 3 : value);
            }
        }
        common::Bitmap drawn = stored;
        pages[static_cast<std::size_t>(c.page)].drawEntry(after, c.entry, c.palette, drawn);
        // Colours are not compared, because the entry's palette changed with the import.
        ExpectSamePicture(drawn, stored, false);
    }
}

TEST_F(VorlakeEntry, ImportsKeepBit15UnlessAskedToClearIt) {
    // Entry 70 (46) under パレット3, whose palette has bit 15 on three slots.
    std::vector<std::uint8_t> game = ReadBytes(VorlakeSample("unit"));
    // Index 2 is the palette that "--palette 3" addresses.
    const std::size_t palette = std::size_t(editor::UnitEntryPalette(70, 2));
    SetStpBits(game, palette);
    const std::string unit = File("game.bin");
    WriteBytes(unit, game);
    const std::string folder = File("all");
    std::filesystem::create_directory(folder);
    // The picture is stored as 46.bmp, the hex label of entry 70, so import-all run on the folder
    // reads it.
    const std::string picture = folder + "/46.bmp";
    ASSERT_EQ(Vorlake({"export", "unit", unit, "70", picture, "--palette", "3"}).status, 0);
    const std::string pal = File("p.pal");
    ASSERT_EQ(Vorlake({"palette-export", "unit", unit, "70", pal, "--palette", "3"}).status, 0);

    const std::vector<std::string> commands[] = {
        {"import", "unit", unit, "70", picture, "--palette", "3"},
        {"import-all", "unit", unit, folder, "--palette", "3"},
        {"palette-import", "unit", unit, "70", pal, "--palette", "3"},
    };
    // Each of the three commands runs with and without --clear-stp, always into out.bin. The game
    // file itself must therefore still equal `game` at the end.
    for (const auto& command : commands) {
        for (const bool clear : {false, true}) {
            SCOPED_TRACE(command[0] + (clear ? " --clear-stp" : ""));
            std::vector<std::string> args = command;
            args.insert(args.end(), {"--output", File("out.bin")});
            if (clear) {
                args.push_back("--clear-stp");
            }
            const Outcome run = Vorlake(args);
            ASSERT_EQ(run.status, 0) << run.err;
            ExpectStpClearedOnlyIf(clear, game, ReadBytes(File("out.bin")), palette);
        }
    }
    EXPECT_EQ(ReadBytes(unit), game);
}

// The unit file is made read-only (0444). The in-place import must still replace its contents, and
// the file must keep mode 0444 afterwards.
TEST_F(VorlakeEntry, ReplacingInPlaceKeepsTheFilesProtection) {
    const std::string game = VorlakeSample("unit");
    const std::string picture = File("new.bmp");
    WriteTestBmp(picture, 24, 40);
    ASSERT_EQ(chmod(game.c_str(), 0444), 0);
    const auto before = ReadBytes(game);

    const Outcome run = Vorlake({"import", "unit", game, "3", picture});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(ReadBytes(game), before);
    struct stat info {};
    ASSERT_EQ(stat(game.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
}

// Each refusal must exit 1 with the window's message and no usage text, unlike the usage errors,
// which exit 2. The unit file stays unchanged, and out.bmp never appears.
TEST_F(VorlakeEntry, RefusalsAnswerOneWithTheWindowsMessageAndChangeNothing) {
    const std::string unit = VorlakeSample("unit");
    const std::string shortFile = File("short.bin");
    auto bytes = ReadBytes(unit);
    bytes.pop_back();
    WriteBytes(shortFile, bytes);
    const std::string small = File("small.bmp");
    WriteTestBmp(small, 16, 16);
    const std::string good = File("good.bmp");
    WriteTestBmp(good, 24, 40);
    const std::string notABitmap = File("text.bmp");
    WriteBytes(notABitmap, {'h', 'e', 'l', 'l', 'o'});
    const std::string notAPng = File("text.png");
    WriteBytes(notAPng, {'h', 'e', 'l', 'l', 'o'});
    const std::string colours17 = File("colours17.png");
    common::Bitmap rainbow(common::PixelFormat::k24Bit, 24, 40);
    for (int x = 0; x < 24; ++x) {
        // x % 17 gives the values 0 to 16, shifted into bits 19 and up of the first row. The other
        // rows are 0, the same as x = 0, so the picture has exactly 17 colours.
        rainbow.SetPixelValue(x, 0, static_cast<std::uint32_t>(x % 17) << 19);
    }
    WriteBytes(colours17, common::EncodePng(rainbow));
    const std::string cutPng = File("cut.png");
    const auto whole = common::EncodePng(rainbow);
    // Dropping the last 30 bytes cuts the PNG short, which gives the "途中で切れています" message instead
    // of the unsupported-format one.
    WriteBytes(cutPng, std::vector<std::uint8_t>(whole.begin(), whole.end() - 30));
    const std::string notAPalette = File("fake.pal");
    // fake.pal has the same size as a RIFF palette (88 bytes) but not its contents, so only the
    // content check can refuse it.
    WriteBytes(notAPalette, std::vector<std::uint8_t>(88, 'x'));
    const std::string trueColor = testing_support::DataFile("24bit.bmp");
    const std::string out = File("out.bmp");

    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Entry 5 offers only パレット1. Entry 70, listed as 46, offers three palettes, so --palette 4
    // asks for パレットS, which it does not offer.
    const Case cases[] = {
        {{"export", "unit", shortFile, "0", out}, "short.bin のファイルサイズが不正です。"},
        {{"list", "unit", shortFile}, "short.bin のファイルサイズが不正です。"},
        {{"export", "unit", File("missing.bin"), "0", out}, "missing.bin を開けません。"},
        {{"export", "unit", unit, "5", out, "--palette", "2"},
         "entry 05 does not offer パレット2 (it offers パレット1)"},
        {{"import", "unit", unit, "70", good, "--palette", "4"},
         "entry 46 does not offer パレットS (it offers パレット1, パレット2, パレット3)"},
        {{"import", "unit", unit, "0", small}, "small.bmp はビットマップサイズが異なります。"},
        {{"import", "unit", unit, "0", trueColor}, "24bit.bmp は16色ビットマップではありません。"},
        {{"import", "unit", unit, "0", File("none.bmp")}, "none.bmp にアクセスできません。"},
        {{"import", "unit", unit, "0", notABitmap}, "text.bmp は対応していない画像形式です。"},
        {{"import", "unit", unit, "0", notAPng}, "text.png は対応していない画像形式です。"},
        {{"import", "unit", unit, "0", colours17}, "colours17.png は16色を超えています。(17色)"},
        {{"import", "unit", unit, "0", cutPng},
         "cut.png を読み込めません。ファイルが途中で切れています。"},
        {{"palette-import", "unit", unit, "0", good}, "good.bmp のファイルサイズが不正です。"},
        {{"palette-import", "unit", unit, "0", notAPalette},
         "fake.pal はパレットファイルではありません。"},
        {{"list", "unit", unit, "--hints", File("none.txt")}, "none.txt cannot be read"},
    };
    const auto before = ReadBytes(unit);
    for (const Case& c : cases) {
        const Outcome run = Vorlake(c.args);
        EXPECT_EQ(run.status, 1) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Usage:"), std::string::npos) << c.says;
    }
    EXPECT_EQ(ReadBytes(unit), before);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(VorlakeEntry, ListPrintsTheEntryListAsTheWindowBuildsIt) {
    const std::string hints = File("hints.txt");
    // The hints mix a CRLF line and LF lines. All three must come out as the plain texts A, B and
    // C.
    WriteBytes(hints, {'A', '\r', '\n', 'B', '\n', 'C', '\n'});
    struct Case {
        std::string page;
        std::vector<std::string> options;
        std::size_t count;
        std::vector<std::pair<std::size_t, std::string>> lines;
    };
    // Each case gives the page, its options, the line count and some sample lines. Entries past
    // the last hint, such as unit entry 3, are listed without " - hint". With --exchange the hint
    // comes before the label.
    const Case cases[] = {
        {"unit", {}, 82, {{0, "00"}, {81, "51"}}},
        {"unit", {"--hints", hints}, 82, {{0, "00 - A"}, {2, "02 - C"}, {3, "03"}}},
        {"wldface", {}, 160, {{159, "9F"}}},
        {"evtface", {}, 64, {{0, "00-01"}, {9, "01-02"}, {63, "07-08"}}},
        {"font", {}, 2200, {{207, "00CF"}, {208, "D100"}, {2199, "DA77"}}},
        {"font", {"--hints", hints}, 2200, {{1, "0001 - B"}, {3, "0003"}}},
        {"font", {"--hints", hints, "--exchange"}, 2200, {{1, "B - 0001"}, {3, "0003"}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"list", c.page, VorlakeSample(c.page)};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome run = Vorlake(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto lines = Lines(run.out);
        ASSERT_EQ(lines.size(), c.count) << c.page;
        for (const auto& [index, text] : c.lines) {
            EXPECT_EQ(lines[index], text) << c.page;
        }
    }
}

TEST_F(VorlakeEntry, PaletteFilesFollowTheAddressedPalette) {
    const std::string unit = VorlakeSample("unit");
    const auto before = ReadBytes(unit);
    const std::string riff = File("p.pal");
    const std::string edge = File("e.pal");
    ASSERT_EQ(Vorlake({"palette-export", "unit", unit, "70", riff, "--palette", "2"}).status, 0);
    ASSERT_EQ(
        Vorlake({"palette-export", "unit", unit, "70", edge, "--palette", "2", "--format", "edge"})
            .status,
        0);
    // The RIFF palette is a 24-byte header plus 16 four-byte entries: 24 + 64 = 88 bytes.
    EXPECT_EQ(ReadBytes(riff).size(), 88u);
    EXPECT_EQ(ReadBytes(edge).size(), 778u);

    // Back where it came from: nothing changes, in either format.
    for (const auto& [file, format] : {std::pair{riff, "riff"}, std::pair{edge, "edge"}}) {
        const Outcome back = Vorlake(
            {"palette-import", "unit", unit, "70", file, "--palette", "2", "--format", format});
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(ReadBytes(unit), before);
    }

    // Into entry 3: exactly its palette takes the 32 bytes of entry 70's second one.
    const std::string output = File("out.bin");
    // Without --palette, the import goes to entry 3's first palette, index 0. The source is the
    // palette exported above from entry 70's second palette.
    ASSERT_EQ(Vorlake({"palette-import", "unit", unit, "3", riff, "--output", output}).status, 0);
    const auto after = ReadBytes(output);
    const std::size_t from = static_cast<std::size_t>(editor::UnitEntryPalette(70, 1));
    const std::size_t to = static_cast<std::size_t>(editor::UnitEntryPalette(3, 0));
    for (const std::size_t offset : Differences(before, after)) {
        EXPECT_TRUE(offset >= to && offset < to + 32) << offset;
    }
    // The 32 bytes at `to` must now equal the old bytes at `from`, and no byte outside them may
    // change.
    EXPECT_TRUE(std::equal(after.begin() + static_cast<long>(to),
                           after.begin() + static_cast<long>(to + 32),
                           before.begin() + static_cast<long>(from)));

    // WLDFACE entry 70 under "パレット1" saves its own palette, not the shown slot 0.
    const std::string wldf = VorlakeSample("wldface");
    ASSERT_EQ(Vorlake({"palette-export", "wldface", wldf, "70", riff}).status, 0);
    std::uint16_t saved[16];
    ASSERT_EQ(common::RiffPalToPalette(16, ReadBytes(riff), saved), 0);
    std::uint16_t own[16];
    common::ReadConsolePalette(ReadBytes(wldf).data() + editor::WldfEntryPalette(70, 0, false), 16,
                               own);
    EXPECT_TRUE(std::equal(saved, saved + 16, own));
}

}  // namespace
}  // namespace cli_test
