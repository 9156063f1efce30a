// Every entry of a page at once: export-all and import-all.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/cli/CliFixture.h"

namespace cli_test {
namespace {

using testing_support::ReadBytes;

// Counts only the regular files directly inside the folder, so subfolders are not counted.
// std::filesystem::directory_iterator throws if the folder cannot be opened, so callers pass a
// folder the program has already created.
int FileCount(const std::string& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The bool converts to 0 or 1, so each regular file adds exactly one.
        count += entry.is_regular_file();
    }
    return count;
}

class VorlakeFolder : public CliFixture {};

// Every case exports a page, checks the files and the report, then imports the same folder with
// the same options and expects the sample to come back byte for byte.
TEST_F(VorlakeFolder, ImportAllOfExportAllLeavesEveryPageAsItWas) {
    // option is appended after the four positional arguments of both export-all and import-all.
    // written is both the count in the reports and the exact number of files expected in the
    // folder. A '%' in report stands for the folder path. names samples a few file names that must
    // exist.
    struct Case {
        std::string page;
        std::vector<std::string> option;
        int written;
        std::string report;
        std::vector<std::string> names;  // some of the files written
    };
    // The counts with a palette add up to the page's full count: for unit, 20 written plus 62
    // skipped gives 82, and 1 plus 81 also gives 82.
    const Case cases[] = {
        {"unit", {}, 82, "82 bitmaps written", {"00.bmp", "51.bmp"}},
        {"unit",
         {"--palette", "2"},
         20,
         "20 bitmaps written to %, 62 skipped (their entries do not offer パレット2)",
         {"3E.bmp", "51.bmp"}},
        {"unit", {"--palette", "4"}, 1, "1 bitmap written to %, 81 skipped", {"4C.bmp"}},
        {"wldface", {}, 160, "160 bitmaps written", {"00.bmp", "9F.bmp"}},
        {"wldface", {"--palette", "3"}, 20, "20 bitmaps written", {"3F.bmp", "52.bmp"}},
        {"evtface", {}, 64, "64 bitmaps written", {"00-01.bmp", "07-08.bmp"}},
        {"font", {}, 2200, "2200 bitmaps written", {"0000.bmp", "D100.bmp", "DA77.bmp"}},
    };
    // Gives each case its own folder (all0, all1, …). If the unit cases shared a folder, the 82
    // files of the first would break the exact count of the --palette 2 case.
    int run = 0;
    for (const Case& c : cases) {
        // Several cases share a page, so the trace carries both the page and the count to tell
        // them apart.
        SCOPED_TRACE(c.page + " " + std::to_string(c.written));
        const std::string game = VorlakeSample(c.page);
        const auto before = ReadBytes(game);
        const std::string folder = File("all" + std::to_string(run++));

        std::vector<std::string> exportArgs = {"export-all", c.page, game, folder};
        exportArgs.insert(exportArgs.end(), c.option.begin(), c.option.end());
        const Outcome exported = Vorlake(exportArgs);
        ASSERT_EQ(exported.status, 0) << exported.err;
        std::string report = c.report;
        // Only the first '%' is replaced. Reports without one are searched for as written.
        if (const auto at = report.find('%'); at != std::string::npos) {
            report.replace(at, 1, folder);
        }
        EXPECT_NE(exported.out.find(report), std::string::npos) << exported.out;
        // An exact count, so a leftover temporary or an extra file fails the case as much as a
        // missing one.
        EXPECT_EQ(FileCount(folder), c.written);
        for (const std::string& name : c.names) {
            EXPECT_TRUE(std::filesystem::exists(folder + "/" + name)) << name;
        }

        std::vector<std::string> importArgs = {"import-all", c.page, game, folder};
        importArgs.insert(importArgs.end(), c.option.begin(), c.option.end());
        const Outcome imported = Vorlake(importArgs);
        ASSERT_EQ(imported.status, 0) << imported.err;
        // Searching for "N bitmap" matches both "1 bitmap" and "20 bitmaps", whatever the verb
        // that follows.
        EXPECT_NE(imported.out.find(std::to_string(c.written) + " bitmap"), std::string::npos);
        EXPECT_EQ(ReadBytes(game), before);
    }
}

TEST_F(VorlakeFolder, ExportAllAsPngThenImportAllLeavesThePageAsItWas) {
    // Each string literal is copied into a std::string, so page can be concatenated and compared
    // below.
    for (const std::string page : {"unit", "evtface"}) {
        SCOPED_TRACE(page);
        const std::string game = VorlakeSample(page);
        const auto before = ReadBytes(game);
        const std::string folder = File(page + "-png");
        const Outcome exported = Vorlake({"export-all", page, game, folder, "--png"});
        ASSERT_EQ(exported.status, 0) << exported.err;
        // Unit entries are named by two hex digits, while evtface entries are named by a pair such
        // as 00-01.
        const std::string first = folder + (page == "unit" ? "/00.png" : "/00-01.png");
        const auto bytes = ReadBytes(first);
        ASSERT_GE(bytes.size(), 8u);
        // Bytes 1 to 3 of a PNG signature spell "PNG". The size check above keeps the slice within
        // the file.
        EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
        }

        // No --png is passed here, so import-all has to pick up the .png files on its own.
        const Outcome imported = Vorlake({"import-all", page, game, folder});
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(ReadBytes(game), before);
    }
}

TEST_F(VorlakeFolder, ALabelWithBothABmpAndAPngRefusesTheFolder) {
    const std::string game = VorlakeSample("wldface");
    const auto before = ReadBytes(game);
    const std::string folder = File("faces");
    ASSERT_EQ(Vorlake({"export-all", "wldface", game, folder}).status, 0);
    // Entry 62 is 0x3E, so this adds 3E.png beside the 3E.bmp that export-all already wrote for
    // the same entry.
    ASSERT_EQ(Vorlake({"export", "wldface", game, "62", folder + "/3E.png"}).status, 0);

    const Outcome run = Vorlake({"import-all", "wldface", game, folder});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("3E.bmp と 3E.png の両方があるため、読み込めません。"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("nothing written"), std::string::npos) << run.err;
    // The refusal happens before anything is written, so the sample stays as it was.
    EXPECT_EQ(ReadBytes(game), before);
}

// Only 01-02.bmp names an entry. notes.bmp matches no entry name and must be ignored, which the "1
// bitmap imported" report confirms.
TEST_F(VorlakeFolder, ImportAllTakesThePresentFilesOnly) {
    const std::string game = VorlakeSample("evtface");
    const auto before = ReadBytes(game);
    const std::string folder = File("faces");
    std::filesystem::create_directory(folder);
    WriteTestBmp(folder + "/01-02.bmp", 32, 48, 5);
    WriteTestBmp(folder + "/notes.bmp", 32, 48, 6);
    const std::string output = File("out.bin");

    // --output sends the result to another file, so the game file itself must stay unchanged.
    const Outcome run = Vorlake({"import-all", "evtface", game, folder, "--output", output});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("1 bitmap imported"), std::string::npos) << run.out;
    EXPECT_EQ(ReadBytes(game), before);
    // Face 9 (01-02): image at 8960, palette at 14368.
    for (const std::size_t offset : Differences(before, ReadBytes(output))) {
        EXPECT_TRUE((offset >= 8960 && offset < 8960 + 768) ||
                    (offset >= 14368 && offset < 14368 + 32))
            << offset;
    }
}

TEST_F(VorlakeFolder, ImportAllIsAllOrNothing) {
    const std::string game = VorlakeSample("unit");
    const auto before = ReadBytes(game);
    const std::string folder = File("all");
    ASSERT_EQ(Vorlake({"export-all", "unit", game, folder}).status, 0);
    WriteTestBmp(folder + "/00.bmp", 24, 40, 1);  // accepted, and would change entry 0
    WriteTestBmp(folder + "/07.bmp", 16, 16, 2);  // too small
    const std::string output = File("out.bin");

    // This first run has --output. Because the run fails, that file must never appear, which the
    // last check confirms.
    const Outcome small = Vorlake({"import-all", "unit", game, folder, "--output", output});
    EXPECT_EQ(small.status, 1);
    EXPECT_NE(small.err.find("07.bmp はビットマップサイズが異なります。"), std::string::npos)
        << small.err;
    EXPECT_NE(small.err.find("nothing written"), std::string::npos);

    // Overwrites the undersized 07.bmp with a 24-bit bitmap, so the colour check is reached
    // instead of the size check.
    std::filesystem::copy_file(testing_support::DataFile("24bit.bmp"), folder + "/07.bmp",
                               std::filesystem::copy_options::overwrite_existing);
    const Outcome colours = Vorlake({"import-all", "unit", game, folder});
    EXPECT_EQ(colours.status, 1);
    EXPECT_NE(colours.err.find("07.bmp は16色ビットマップではありません。"), std::string::npos);

    // Just a "BM" tag and two bytes, a header too short to parse. Only the file name is checked in
    // the message.
    testing_support::WriteBytes(folder + "/07.bmp", {'B', 'M', 0, 0});
    const Outcome damaged = Vorlake({"import-all", "unit", game, folder});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("07.bmp"), std::string::npos);

    // The game is unchanged after all three refusals, even though 00.bmp on its own would have
    // been accepted.
    EXPECT_EQ(ReadBytes(game), before);
    EXPECT_FALSE(std::filesystem::exists(output));
}

// Face 159 (9F) cannot be written because a directory already takes its name. The three-byte
// 00.bmp must survive, which shows no face is written unless all of them can be.
TEST_F(VorlakeFolder, ExportAllThatCannotWriteOneFileWritesNone) {
    const std::string game = VorlakeSample("wldface");
    const std::string folder = File("faces");
    std::filesystem::create_directories(folder + "/9F.bmp");  // the last face's name is taken
    testing_support::WriteBytes(folder + "/00.bmp", {1, 2, 3});

    const Outcome run = Vorlake({"export-all", "wldface", game, folder});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("9F.bmp への書込に失敗しました。"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing written"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(folder + "/00.bmp"), (std::vector<std::uint8_t>{1, 2, 3}));
    // The 9F.bmp directory is not a regular file, so the expected 1 is the untouched 00.bmp.
    EXPECT_EQ(FileCount(folder), 1) << "a temporary or another face was left behind";
}

TEST_F(VorlakeFolder, AFolderWithoutEntryFilesIsRefused) {
    const std::string game = VorlakeSample("font");
    const std::string empty = File("empty");
    std::filesystem::create_directory(empty);
    const Outcome none = Vorlake({"import-all", "font", game, empty});
    EXPECT_EQ(none.status, 1);
    // For an empty folder, the message names the page's first entry file as an example.
    EXPECT_NE(none.err.find("such as 0000.bmp"), std::string::npos) << none.err;

    const Outcome missing = Vorlake({"import-all", "font", game, File("nowhere")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("is not a folder"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace cli_test
