/*
 * Checks how the editor's settings file is read and written: the key order and defaults of a first
 * run, paths reduced to their folders, hexadecimal and malformed values, unknown keys kept through
 * a rewrite, and the KEEP_STP, EXTERNAL_EDITOR, ACTIVE_PAGE and ZOOM_WINDOW keys. Most tests go
 * through an Editor built on a ScriptedInteraction, where LoadSettings names the file that a later
 * SaveSettings writes. The others call the free LoadSettings, SaveSettings and
 * LoadZoomWindowSettings on an in-memory IniFile. KeysInOrder and FileText turn the written file
 * back into text and ordered keys for comparison.
 */
#include "editor/core/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/IniFile.h"
#include "editor/core/Editor.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

namespace editor {
namespace {

using testing_support::ScriptedInteraction;
using testing_support::TempDir;

// The section and key of every "KEY=value" line, in file order.
std::vector<std::pair<std::string, std::string>> KeysInOrder(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> keys;
    // The section of the most recent "[...]" header; keys before any header get an empty section
    // name.
    std::string section;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        // When no newline remains, end is npos, so substr takes the rest of the text as the last
        // line and start jumps to the end, which ends the loop.
        start = end == std::string::npos ? text.size() : end + 1;
        if (line.starts_with("[")) {
            // The name runs from just after '[' up to the first ']': for "[WINDOW]" find returns
            // 7, so substr(1, 6) gives WINDOW.
            section = line.substr(1, line.find(']') - 1);
        } else if (const auto equals = line.find('='); equals != std::string::npos) {
            // Only the text before the first '=' is kept, so "BIN_PATH=C:\x=y" records BIN_PATH;
            // lines without '=', such as blank lines, are skipped.
            keys.emplace_back(section, line.substr(0, equals));
        }
    }
    return keys;
}

std::string FileText(const std::string& path) {
    const auto bytes = testing_support::ReadBytes(path);
    // The raw file bytes become the string unchanged, so line endings are compared exactly as
    // written.
    return {bytes.begin(), bytes.end()};
}

TEST(Settings, FirstRunWritesEveryKeyInTableOrder) {
    TempDir dir;
    ScriptedInteraction ui;
    Editor editor(ui);
    const std::string ini = dir.File("Vorlake.ini");
    // The settings file does not exist yet, so this first run starts from the defaults.
    editor.LoadSettings(ini, "");
    editor.StartPages();
    // The placement passed here is what the WINDOW section receives.
    ASSERT_TRUE(editor.SaveSettings(WindowPlacement{}));

    // The full key list in the order the save writes it; comparing the whole vector catches a
    // missing, extra or reordered key.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"WINDOW", "MAIN_TOP"},
        {"WINDOW", "MAIN_LEFT"},
        {"WINDOW", "MAIN_RIGHT"},
        {"WINDOW", "MAIN_BOTTOM"},
        {"WINDOW", "MAIN_WSTATE"},
        {"CONTROL", "ACTIVE_PAGE"},
        {"CONTROL", "ADJUST_ASPECT"},
        {"CONTROL", "FONT_EXCHANGE_ITEM"},
        {"CONTROL", "PALETTE_INDEX"},
        {"CONTROL", "KEEP_STP"},
        {"CONTROL", "BACKUP"},
        {"CONTROL", "EXTERNAL_EDITOR"},
        {"USER_DATA_UNIT", "BIN_PATH"},
        {"USER_DATA_UNIT", "BMP_PATH"},
        {"USER_DATA_WLDF", "BIN_PATH"},
        {"USER_DATA_WLDF", "BMP_PATH"},
        {"USER_DATA_EVTF", "BIN_PATH"},
        {"USER_DATA_EVTF", "BMP_PATH"},
        {"USER_DATA_FONT", "BIN_PATH"},
        {"USER_DATA_FONT", "BMP_PATH"},
        {"USER_DATA_FONT", "WORLDBIN_PATH"},
        {"USER_DATA_FONT", "BATTLEBIN_PATH"},
        {"USER_DATA_FONT", "BOOTBIN_PATH"},
        {"USER_DATA_FONT", "WORLDBIN_ADDR"},
        {"USER_DATA_FONT", "BATTLEBIN_ADDR"},
        {"USER_DATA_FONT", "BOOTBIN1_ADDR"},
        {"USER_DATA_FONT", "BOOTBIN2_ADDR"},
    };
    const std::string text = FileText(ini);
    EXPECT_EQ(KeysInOrder(text), expected);

    // The defaults of a first run.
    EXPECT_NE(text.find("[WINDOW]\nMAIN_TOP=0\nMAIN_LEFT=0\nMAIN_RIGHT=528\nMAIN_BOTTOM=320\n"
                        "MAIN_WSTATE=0\n\n[CONTROL]\nACTIVE_PAGE=0\nADJUST_ASPECT=0\n"
                        "FONT_EXCHANGE_ITEM=0\nPALETTE_INDEX=1\nKEEP_STP=1\nBACKUP=1\n"
                        "EXTERNAL_EDITOR=\n\n[USER_DATA_UNIT]\nBIN_PATH=\nBMP_PATH=\n\n"),
              std::string::npos)
        << text;
    // A first run with no settings file must show no message at all.
    EXPECT_TRUE(ui.Messages().empty());
}

TEST(Settings, PathsAreWrittenAsTheirFoldersOnly) {
    common::IniFile ini;
    TAppliStatus status;
    status.UNIT.BinPath = "C:\\data\\UNIT.BIN";
    status.UNIT.BmpPath = "/home/user/pictures/face.bmp";
    status.WLDF.BinPath = "D:\\games\\";     // a folder read from the settings stays as it is
    status.FONT.WorldBinPath = "WORLD.BIN";  // a bare name has no folder
    // Only the folder part of each path is stored: C:\data\UNIT.BIN becomes C:\data\, and both
    // backslash and slash count as separators.
    SaveSettings(ini, status, WindowPlacement{}, ControlSettings{});

    // Reading with "?" as the fallback shows that each key was written, because an empty value and
    // a missing key would otherwise look alike.
    EXPECT_EQ(ini.ReadString("USER_DATA_UNIT", "BIN_PATH", "?"), "C:\\data\\");
    EXPECT_EQ(ini.ReadString("USER_DATA_UNIT", "BMP_PATH", "?"), "/home/user/pictures/");
    EXPECT_EQ(ini.ReadString("USER_DATA_WLDF", "BIN_PATH", "?"), "D:\\games\\");
    EXPECT_EQ(ini.ReadString("USER_DATA_FONT", "WORLDBIN_PATH", "?"), "");
}

TEST(Settings, ReadsHexadecimalAndFallsBackToDefaultsOnBadValues) {
    common::IniFile ini;
    // Section and key names match without regard to case ([window], main_top, [Control]); a value
    // that does not parse leaves that field at its default.
    ini.LoadFromText(
        "[window]\nmain_top=12\nMAIN_LEFT=abc\nMAIN_RIGHT=2000\nMAIN_BOTTOM=\nMAIN_WSTATE=2\n"
        "[Control]\nACTIVE_PAGE=$2\nADJUST_ASPECT=7\nFONT_EXCHANGE_ITEM=zero\nPALETTE_INDEX=x\n"
        "[USER_DATA_UNIT]\nBIN_PATH=C:\\data\\\n"
        "[USER_DATA_FONT]\nWORLDBIN_ADDR=0x5CAE8\nBATTLEBIN_ADDR=$E6CCC\nBOOTBIN1_ADDR=12ab\n");
    TAppliStatus status;
    WindowPlacement placement;
    ControlSettings control;
    LoadSettings(ini, status, placement, control);

    EXPECT_EQ(placement.top, 12);
    EXPECT_EQ(placement.left, 0);
    // A large value such as 2000 is taken as it stands; only unparsable ones fall back: abc gives
    // 0 for MAIN_LEFT, and the empty MAIN_BOTTOM gives 320.
    EXPECT_EQ(placement.right, 2000);
    EXPECT_EQ(placement.bottom, 320);
    EXPECT_EQ(placement.showState, 2);
    // $2 is hexadecimal 2.
    EXPECT_EQ(control.activePage, 2);
    // Any nonzero integer counts as true, so ADJUST_ASPECT=7 turns the option on; "zero" does not
    // parse and keeps false, and PALETTE_INDEX=x keeps 1.
    EXPECT_TRUE(control.adjustAspect);
    EXPECT_FALSE(control.fontExchange);
    EXPECT_EQ(status.PaletteIndex, 1);
    EXPECT_EQ(status.UNIT.BinPath, "C:\\data\\");
    // Both prefixes mean hexadecimal: 0x5CAE8 is 327680 + 51944 = 379624, and $E6CCC is 917504 +
    // 27852 = 945356.
    EXPECT_EQ(status.FONT.WorldBinAddr, 379624);
    EXPECT_EQ(status.FONT.BattleBinAddr, 945356);
    // 12ab has no prefix and is not a decimal number, so it keeps the default -1, the same value
    // as the absent BOOTBIN2_ADDR.
    EXPECT_EQ(status.FONT.BootBin1Addr, -1);
    EXPECT_EQ(status.FONT.BootBin2Addr, -1);

    // Written back in decimal, booleans as 1 and 0.
    SaveSettings(ini, status, placement, control);
    // ToText shows the rewritten values: hexadecimal input comes back in decimal, and the fallback
    // 0 replaces abc.
    const std::string text = ini.ToText();
    EXPECT_NE(text.find("ADJUST_ASPECT=1\n"), std::string::npos);
    EXPECT_NE(text.find("WORLDBIN_ADDR=379624\n"), std::string::npos);
    EXPECT_NE(text.find("BATTLEBIN_ADDR=945356\n"), std::string::npos);
    EXPECT_NE(text.find("MAIN_LEFT=0\n"), std::string::npos);
}

TEST(Settings, UnknownSectionsAndKeysSurviveTheRewrite) {
    TempDir dir;
    const std::string ini = dir.File("Vorlake.ini");
    // An unknown section placed before the editor's own, and an unknown key inside WINDOW.
    const std::string original =
        "[MY_TOOLS]\nCOLOR=blue\n\n[WINDOW]\nMAIN_TOP=40\nEXTRA=kept\n\n[CONTROL]\n"
        "PALETTE_INDEX=2\n";
    testing_support::WriteBytes(ini, {original.begin(), original.end()});
    ScriptedInteraction ui;
    Editor editor(ui);
    const WindowPlacement placement = editor.LoadSettings(ini, "");
    EXPECT_EQ(placement.top, 40);
    EXPECT_EQ(editor.Status().PaletteIndex, 2);
    ASSERT_TRUE(editor.SaveSettings(placement));

    const std::string text = FileText(ini);
    // Position 0 proves the unknown section stays first, ahead of the sections the save rewrites
    // or adds.
    EXPECT_EQ(text.find("[MY_TOOLS]\nCOLOR=blue\n"), 0u) << text;
    // MAIN_TOP keeps its place and EXTRA stays after it; keys the file lacked are appended after
    // the existing ones, so MAIN_LEFT follows EXTRA.
    EXPECT_NE(text.find("[WINDOW]\nMAIN_TOP=40\nEXTRA=kept\nMAIN_LEFT=0\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("PALETTE_INDEX=2\n"), std::string::npos);
}

TEST(Settings, KeepStpIsOnUnlessTheFileSaysOff) {
    struct Case {
        const char* control;
        bool keepStp;
    };
    // Only the value 0 turns the option off: a missing key, 1 and the unparsable "no" all leave it
    // on.
    for (const Case c : {Case{"", true}, Case{"KEEP_STP=0\n", false}, Case{"KEEP_STP=1\n", true},
                         Case{"KEEP_STP=no\n", true}}) {
        SCOPED_TRACE(c.control);
        TempDir dir;
        const std::string ini = dir.File("Vorlake.ini");
        const std::string text = std::string("[CONTROL]\n") + c.control;
        testing_support::WriteBytes(ini, {text.begin(), text.end()});
        ScriptedInteraction ui;
        Editor editor(ui);
        editor.LoadSettings(ini, "");
        EXPECT_EQ(editor.Options().keepStp, c.keepStp);

        // The menu's choice is what the next run reads.
        editor.SetKeepStp(!c.keepStp);
        ASSERT_TRUE(editor.SaveSettings(WindowPlacement{}));
        // A new Editor on the same ScriptedInteraction reads the file the first one wrote.
        Editor next(ui);
        next.LoadSettings(ini, "");
        EXPECT_EQ(next.Options().keepStp, !c.keepStp);
    }
}

TEST(Settings, TheExternalEditorIsKeptAsWritten) {
    TempDir dir;
    const std::string ini = dir.File("Vorlake.ini");
    ScriptedInteraction ui;
    Editor editor(ui);
    editor.LoadSettings(ini, "");
    EXPECT_EQ(editor.Options().externalEditor, "");  // the desktop's program for PNG
    // The quotes, the space inside the path and the %f placeholder must come back verbatim, with
    // no splitting or extra quoting.
    const std::string commandLine = "\"/opt/My Paint/paint\" --open %f";
    editor.SetExternalEditor(commandLine);
    ASSERT_TRUE(editor.SaveSettings(WindowPlacement{}));
    EXPECT_NE(FileText(ini).find("EXTERNAL_EDITOR=" + commandLine + "\n"), std::string::npos);
    Editor next(ui);
    next.LoadSettings(ini, "");
    EXPECT_EQ(next.Options().externalEditor, commandLine);
}

TEST(Settings, ActivePageOutsideTheFourPagesLeavesNoPageActive) {
    // 4 and 7 lie past the last page, -1 lies below the first, and "page" does not parse.
    for (const char* value : {"4", "-1", "7", "page"}) {
        SCOPED_TRACE(value);
        TempDir dir;
        const std::string ini = dir.File("Vorlake.ini");
        const std::string text = std::string("[CONTROL]\nACTIVE_PAGE=") + value + "\n";
        testing_support::WriteBytes(ini, {text.begin(), text.end()});
        ScriptedInteraction ui;
        Editor editor(ui);
        editor.LoadSettings(ini, "");

        const bool expectDefault = std::string(value) == "page";  // does not parse: page 0
        if (expectDefault) {
            EXPECT_EQ(editor.ActivePage(), 0);
            continue;
        }
        // A number outside 0 to 3 is kept as -1 rather than clamped to the nearest page.
        EXPECT_EQ(editor.ActivePage(), -1);
        // The start-up swap of the File menu finds no page.
        EXPECT_FALSE(editor.SwapFileMenu(editor.ActivePage()));
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].text, "E-R-R-O-R");
        EXPECT_EQ(ui.Messages()[0].kind, ScriptedInteraction::kPlain);
        editor.StartPages();

        ASSERT_TRUE(editor.SaveSettings(WindowPlacement{}));
        common::IniFile written;
        ASSERT_TRUE(written.LoadFromFile(ini));
        // The -1 is written back as it was read; the fallback 99 would show that the key is
        // missing.
        EXPECT_EQ(written.ReadInteger("CONTROL", "ACTIVE_PAGE", 99), -1);

        // Picking a page later makes it active.
        EXPECT_TRUE(editor.SwapFileMenu(2));
        EXPECT_EQ(editor.ActivePage(), 2);
    }
}

TEST(Settings, ZoomWindowKeysAreReadCheckedAndWrittenOnceUsed) {
    struct Case {
        const char* text;
        ZoomWindowSettings expected;
    };
    // A default ZoomWindowSettings is {540, 0, 520, 560, 0} in LEFT, TOP, WIDTH, HEIGHT, ZOOM
    // order, as the cases below spell out.
    const ZoomWindowSettings defaults;
    // TOP=$40 is read as 64; ZOOM is accepted up to 32, while 33, -1 and "fit" give the defaults.
    // In the last case, a WIDTH of 20 puts WIDTH and HEIGHT back at 520 and 560, dropping the
    // valid HEIGHT=600, while LEFT=5 is kept.
    const Case cases[] = {
        {"", defaults},
        {"[ZOOM_WINDOW]\nLEFT=-30\nTOP=$40\nWIDTH=800\nHEIGHT=600\nZOOM=8\n",
         {-30, 64, 800, 600, 8}},
        {"[zoom_window]\nZOOM=32\n", {540, 0, 520, 560, 32}},
        {"[ZOOM_WINDOW]\nZOOM=33\n", defaults},
        {"[ZOOM_WINDOW]\nZOOM=-1\n", defaults},
        {"[ZOOM_WINDOW]\nZOOM=fit\n", defaults},
        // A window too small to use opens at the default size, where it was.
        {"[ZOOM_WINDOW]\nLEFT=5\nWIDTH=20\nHEIGHT=600\n", {5, 0, 520, 560, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        common::IniFile ini;
        ini.LoadFromText(c.text);
        EXPECT_EQ(LoadZoomWindowSettings(ini), c.expected);
    }

    // Through the editor: untouched defaults add nothing to the file, a change is kept and read
    // back by the next run.
    TempDir dir;
    const std::string ini = dir.File("Vorlake.ini");
    ScriptedInteraction ui;
    {
        Editor editor(ui);
        editor.LoadSettings(ini, "");
        ASSERT_TRUE(editor.SaveSettings(WindowPlacement{}));
        // When the zoom window was never changed, the save adds no ZOOM_WINDOW section at all.
        EXPECT_EQ(FileText(ini).find("ZOOM_WINDOW"), std::string::npos);
        // ZoomWindow() returns an assignable reference, so this assignment changes what the next
        // save writes.
        editor.ZoomWindow() = {100, 120, 640, 480, 12};
        ASSERT_TRUE(editor.SaveSettings(WindowPlacement{}));
    }
    EXPECT_NE(FileText(ini).find("[ZOOM_WINDOW]\nLEFT=100\nTOP=120\nWIDTH=640\nHEIGHT=480\n"
                                 "ZOOM=12\n"),
              std::string::npos)
        << FileText(ini);
    Editor next(ui);
    next.LoadSettings(ini, "");
    EXPECT_EQ(next.ZoomWindow(), (ZoomWindowSettings{100, 120, 640, 480, 12}));
    // Back at the defaults, the section is still written: the user's last choice wins.
    next.ZoomWindow() = ZoomWindowSettings{};
    ASSERT_TRUE(next.SaveSettings(WindowPlacement{}));
    EXPECT_NE(FileText(ini).find("ZOOM=0\n"), std::string::npos);
}

TEST(Settings, AFileThatCannotBeWrittenIsReportedByTheResult) {
    TempDir dir;
    ScriptedInteraction ui;
    Editor editor(ui);
    // The folder missing-folder is never created, so the later save cannot create the file.
    editor.LoadSettings(dir.File("missing-folder/Vorlake.ini"), "");
    // The failure comes back only as false from SaveSettings.
    EXPECT_FALSE(editor.SaveSettings(WindowPlacement{}));
}

}  // namespace
}  // namespace editor
