/*
 * Tests the INI reader and writer. Settings are built key by key, rendered with ToText, loaded
 * back from text or a file, and checked for lookups, exact layout and what survives a round trip.
 * Each test starts from a fresh IniFile. Write calls add or update entries, and Read calls return
 * the caller's default when a section or key is absent or a value cannot be parsed. EditorSettings
 * and kEditorSettingsText describe the same data, so one test checks writing and another checks
 * reading against that single expected text.
 */
#include "common/IniFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Paths.h"
#include "tests/support/TempDir.h"

namespace {

using common::IniFile;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Copies the bytes one for one into a string, so a file read back from disk can be compared with
// the expected text.
std::string TextOf(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The editor's settings, written key by key in the order it writes them.
IniFile EditorSettings() {
    // Keys land in the order they are first written, and sections in the order their first key is
    // written. That is why the expected text lists WINDOW before CONTROL.
    IniFile ini;
    ini.WriteInteger("WINDOW", "MAIN_TOP", 10);
    ini.WriteInteger("WINDOW", "MAIN_LEFT", 20);
    ini.WriteInteger("WINDOW", "MAIN_RIGHT", 548);
    ini.WriteInteger("WINDOW", "MAIN_BOTTOM", 340);
    ini.WriteInteger("WINDOW", "MAIN_WSTATE", 0);
    ini.WriteInteger("CONTROL", "ACTIVE_PAGE", -1);
    ini.WriteBool("CONTROL", "ADJUST_ASPECT", true);
    ini.WriteBool("CONTROL", "FONT_EXCHANGE_ITEM", false);
    ini.WriteInteger("CONTROL", "PALETTE_INDEX", 2);
    // The same two keys go into three sections. The path holds non-ASCII bytes, and the expected
    // text shows they pass through unchanged.
    for (const char* section : {"USER_DATA_UNIT", "USER_DATA_WLDF", "USER_DATA_EVTF"}) {
        ini.WriteString(section, "BIN_PATH", "/home/user/データ/");
        ini.WriteString(section, "BMP_PATH", "");
    }
    // Backslashes are stored as written, and the expected text shows no escaping of them.
    ini.WriteString("USER_DATA_FONT", "BIN_PATH", "C:\\data\\");
    ini.WriteString("USER_DATA_FONT", "BMP_PATH", "");
    ini.WriteString("USER_DATA_FONT", "WORLDBIN_PATH", "");
    ini.WriteString("USER_DATA_FONT", "BATTLEBIN_PATH", "");
    ini.WriteString("USER_DATA_FONT", "BOOTBIN_PATH", "");
    // The addresses cover a large value, -1, zero and the largest 32-bit integer, and each must
    // come back exactly in decimal.
    ini.WriteInteger("USER_DATA_FONT", "WORLDBIN_ADDR", 379624);
    ini.WriteInteger("USER_DATA_FONT", "BATTLEBIN_ADDR", -1);
    ini.WriteInteger("USER_DATA_FONT", "BOOTBIN1_ADDR", 0);
    ini.WriteInteger("USER_DATA_FONT", "BOOTBIN2_ADDR", 2147483647);
    return ini;
}

// Each key is written as NAME=value, with booleans as 1 and 0 and an empty value as nothing after
// the equals sign. One blank line follows every section, including the last.
const char kEditorSettingsText[] =
    "[WINDOW]\nMAIN_TOP=10\nMAIN_LEFT=20\nMAIN_RIGHT=548\nMAIN_BOTTOM=340\nMAIN_WSTATE=0\n\n"
    "[CONTROL]\nACTIVE_PAGE=-1\nADJUST_ASPECT=1\nFONT_EXCHANGE_ITEM=0\nPALETTE_INDEX=2\n\n"
    "[USER_DATA_UNIT]\nBIN_PATH=/home/user/データ/\nBMP_PATH=\n\n"
    "[USER_DATA_WLDF]\nBIN_PATH=/home/user/データ/\nBMP_PATH=\n\n"
    "[USER_DATA_EVTF]\nBIN_PATH=/home/user/データ/\nBMP_PATH=\n\n"
    "[USER_DATA_FONT]\nBIN_PATH=C:\\data\\\nBMP_PATH=\nWORLDBIN_PATH=\nBATTLEBIN_PATH=\n"
    "BOOTBIN_PATH=\nWORLDBIN_ADDR=379624\nBATTLEBIN_ADDR=-1\nBOOTBIN1_ADDR=0\n"
    "BOOTBIN2_ADDR=2147483647\n\n";

TEST(IniFile, WritesSectionsInOrderWithABlankLineAfterEach) {
    EXPECT_EQ(EditorSettings().ToText(), kEditorSettingsText);
}

// Loading the rendered text and rendering it again must give the same text. The defaults passed
// differ from the stored values (528 against 548), so a hit can be told from a miss.
TEST(IniFile, ReadsBackWhatItWrote) {
    IniFile ini;
    ini.LoadFromText(kEditorSettingsText);
    EXPECT_EQ(ini.ToText(), kEditorSettingsText);
    EXPECT_EQ(ini.ReadInteger("WINDOW", "MAIN_RIGHT", 528), 548);
    EXPECT_EQ(ini.ReadInteger("CONTROL", "ACTIVE_PAGE", 0), -1);
    EXPECT_TRUE(ini.ReadBool("CONTROL", "ADJUST_ASPECT", false));
    EXPECT_FALSE(ini.ReadBool("CONTROL", "FONT_EXCHANGE_ITEM", true));
    EXPECT_EQ(ini.ReadString("USER_DATA_UNIT", "BIN_PATH", "x"), "/home/user/データ/");
    EXPECT_EQ(ini.ReadString("USER_DATA_FONT", "BIN_PATH", "x"), "C:\\data\\");
    EXPECT_EQ(ini.ReadString("USER_DATA_FONT", "BMP_PATH", "x"), "");
    EXPECT_EQ(ini.ReadInteger("USER_DATA_FONT", "BOOTBIN2_ADDR", 0), 2147483647);
    // A missing key in an existing section and a missing section both fall back to the default.
    EXPECT_EQ(ini.ReadString("USER_DATA_FONT", "NO_SUCH_KEY", "default"), "default");
    EXPECT_EQ(ini.ReadInteger("NO_SUCH_SECTION", "MAIN_TOP", -7), -7);
}

// Hex takes a 0x, 0X or $ prefix and is read as 32 bits, so $FFFFFFFF wraps to -1 and 0x80000000
// to INT32_MIN, while decimal must fit the signed range. Surrounding blanks are allowed. Trailing
// junk, inner blanks, a sign after $, a bare prefix and overflow are refused.
TEST(IniFile, ReadsIntegersInDecimalOrHexOrGivesTheDefault) {
    const struct {
        const char* value;
        std::int32_t expected;
    } cases[] = {
        {"0x5CAE8", 379624},
        {"$5CAE8", 379624},
        {"0X5cae8", 379624},
        {"379624", 379624},
        {"  42  ", 42},
        {"-5", -5},
        {"+7", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"0x80000000", INT32_MIN},
        {"$00000000001", 1},
        {"abc", -99},
        {"", -99},
        {"12abc", -99},
        {"0x", -99},
        {"$", -99},
        {"-", -99},
        {"2147483648", -99},
        {"-2147483649", -99},
        {"0x100000000", -99},
        {"$-1", -99},
        {"1 2", -99},
        {"0x5CAE8G", -99},
    };
    // Each case loads a one-line file and reads it with -99 as the default, so -99 in the table
    // means the text was refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        IniFile ini;
        ini.LoadFromText(std::string("[USER_DATA_FONT]\nWORLDBIN_ADDR=") + c.value + "\n");
        EXPECT_EQ(ini.ReadInteger("USER_DATA_FONT", "WORLDBIN_ADDR", -99), c.expected);
    }
}

// Booleans are read as integers: any non-zero number is true and zero is false. Text that is not a
// number gives the default, which is why FONT_EXCHANGE_ITEM=abc reads true or false depending on
// what is passed.
TEST(IniFile, ReadsBooleansAsIntegersAndWritesThemAsOneAndZero) {
    IniFile ini;
    ini.LoadFromText("[CONTROL]\nADJUST_ASPECT=7\nFONT_EXCHANGE_ITEM=abc\nZERO=0\n");
    EXPECT_TRUE(ini.ReadBool("CONTROL", "ADJUST_ASPECT", false));
    EXPECT_TRUE(ini.ReadBool("CONTROL", "FONT_EXCHANGE_ITEM", true));
    EXPECT_FALSE(ini.ReadBool("CONTROL", "FONT_EXCHANGE_ITEM", false));
    EXPECT_FALSE(ini.ReadBool("CONTROL", "ZERO", true));
    EXPECT_TRUE(ini.ReadBool("CONTROL", "MISSING", true));
    // Writing the read value back stores 7 as 1.
    ini.WriteBool("CONTROL", "ADJUST_ASPECT", ini.ReadBool("CONTROL", "ADJUST_ASPECT", false));
    EXPECT_EQ(ini.ReadString("CONTROL", "ADJUST_ASPECT", ""), "1");
}

// Lookup ignores case in section and key names. An existing entry keeps its own spelling and
// position when updated. A new key goes at the end of its section in the caller's spelling, and a
// new section is appended after the last one.
TEST(IniFile, MatchesNamesWithoutRegardToCaseAndKeepsTheirPlace) {
    IniFile ini;
    ini.LoadFromText("[Window]\nMain_Top=5\nmain_left=6\n\n[control]\nactive_page=2\n");
    EXPECT_EQ(ini.ReadInteger("WINDOW", "MAIN_TOP", 0), 5);
    EXPECT_EQ(ini.ReadInteger("window", "MAIN_LEFT", 0), 6);
    ini.WriteInteger("WINDOW", "MAIN_TOP", 50);
    ini.WriteInteger("WINDOW", "MAIN_RIGHT", 528);
    ini.WriteInteger("CONTROL", "PALETTE_INDEX", 1);
    ini.WriteString("USER_DATA_UNIT", "BIN_PATH", "/x/");
    EXPECT_EQ(ini.ToText(),
              "[Window]\nMain_Top=50\nmain_left=6\nMAIN_RIGHT=528\n\n"
              "[control]\nactive_page=2\nPALETTE_INDEX=1\n\n"
              "[USER_DATA_UNIT]\nBIN_PATH=/x/\n\n");
}

TEST(IniFile, KeepsWhatTheProgramDoesNotKnowInItsOrder) {
    IniFile ini;
    // The input starts with a byte-order mark and uses CRLF line ends. It has lines before any
    // section, comments, a value containing an equals sign, a line without one, a padded key and
    // value, extra blank lines, and a last line with no newline.
    ini.LoadFromText(
        "\xEF\xBB\xBF; written by hand\r\nstray line\r\n\r\n"
        "[WINDOW]\r\nZ_FIRST=1\r\nMAIN_TOP=3\r\n; a comment\r\nA_LAST=x=y\r\nno equals sign\r\n"
        "[PLUGIN]\r\n  COLOUR = red \r\n\r\n\r\n[CONTROL]\nACTIVE_PAGE=1");
    ini.WriteInteger("WINDOW", "MAIN_TOP", 4);
    ini.WriteInteger("CONTROL", "ACTIVE_PAGE", 2);
    EXPECT_EQ(ini.ReadString("WINDOW", "A_LAST", ""), "x=y");
    EXPECT_EQ(ini.ReadString("PLUGIN", "COLOUR", ""), "red");
    // On output the byte-order mark is dropped and lines end in LF. Unknown lines keep their
    // place, and the value splits at the first equals sign only. Blanks around the key and value
    // are trimmed, and the run of blank lines after PLUGIN becomes the single one written after
    // each section.
    EXPECT_EQ(ini.ToText(),
              "; written by hand\nstray line\n\n"
              "[WINDOW]\nZ_FIRST=1\nMAIN_TOP=4\n; a comment\nA_LAST=x=y\nno equals sign\n\n"
              "[PLUGIN]\nCOLOUR=red\n\n"
              "[CONTROL]\nACTIVE_PAGE=2\n\n");
}

// A value carrying line breaks must not create another key after a save and reload. Only the
// absence of INJECTED is checked, not how the breaks are stored.
TEST(IniFile, KeepsAValueOnOneLine) {
    IniFile ini;
    ini.WriteString("USER_DATA_UNIT", "BIN_PATH", "/a\nINJECTED=1\r\n/");
    IniFile again;
    again.LoadFromText(ini.ToText());
    EXPECT_EQ(again.ReadString("USER_DATA_UNIT", "INJECTED", "none"), "none");
}

// Inputs the fuzzer found: stray carriage returns and a second byte-order mark made a line read
// differently once the file had been saved and loaded again.
TEST(IniFile, ReadsTheSameAfterASaveWhateverTheLineEnds) {
    struct Case {
        const char* text;
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"\r\r", "A", "k", ""},
        {"[A]\nk=v\r\r\n", "A", "k", "v"},
        {"[A]\r\r\nk=v\r \n", "A", "k", "v"},
        {"; note\r\r\n[A]\nk=1", "A", "k", "1"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF[WINDOW]\nMAIN_TOP=7\n", "WINDOW", "MAIN_TOP", "7"},
        {"\n\xEF\xBB\xBF\n[A]\r\nk=2", "A", "k", "2"},
    };
    // Each case is read, rendered and loaded again. The value and the rendered text must not
    // change between the first load and the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        IniFile ini;
        ini.LoadFromText(c.text);
        EXPECT_EQ(ini.ReadString(c.section, c.key, ""), c.value);
        IniFile again;
        again.LoadFromText(ini.ToText());
        EXPECT_EQ(again.ReadString(c.section, c.key, ""), c.value);
        EXPECT_EQ(again.ToText(), ini.ToText());
    }
}

// LoadFromFile returns false for a file that does not exist and leaves nothing loaded. SaveToFile
// writes exactly the bytes ToText produces.
TEST(IniFile, SavesAndLoadsAFile) {
    TempDir dir;
    const std::string path = dir.File("Vorlake.ini");
    IniFile ini;
    EXPECT_FALSE(ini.LoadFromFile(path));
    EXPECT_EQ(ini.ToText(), "");

    ASSERT_TRUE(EditorSettings().SaveToFile(path));
    EXPECT_EQ(TextOf(ReadBytes(path)), kEditorSettingsText);
    ASSERT_TRUE(ini.LoadFromFile(path));
    EXPECT_EQ(ini.ReadInteger("USER_DATA_FONT", "WORLDBIN_ADDR", 0), 379624);

    // A file that cannot be read empties what was loaded before.
    EXPECT_FALSE(ini.LoadFromFile(dir.File("missing.ini")));
    EXPECT_EQ(ini.ToText(), "");
    // A folder in the file's place cannot be written.
    std::filesystem::create_directory(dir.Path() / "folder.ini");
    // Saving returns false when the path names a directory.
    EXPECT_FALSE(EditorSettings().SaveToFile(dir.File("folder.ini")));
}

}  // namespace
