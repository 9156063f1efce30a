/*
 * Defines the nine commands of vorlake-cli and the notes shared by all of them. Each entry holds a
 * name, a usage line, a help text, two option lists, a count and its Run function. VorlakeCli
 * bundles the table and notes with the tool's name into a ToolInfo. Both are function-local
 * statics built on first use and returned by reference.
 */
#include <array>

#include "editor/cli/Commands.h"

namespace editor {

namespace {

// The size 9 must match the number of entries. More entries fail to compile, while fewer would
// leave value-initialized entries at the end.
const std::array<common::CommandInfo, 9>& Commands() {
    // In each entry, the first option list holds options that take a value (--palette N, --output
    // FILE). The second holds those that stand alone (--backup, --png). The number after them
    // equals the count of positional words in the usage line; for example, export has PAGE
    // GAMEFILE ENTRY OUT, which is 4.
    static const std::array<common::CommandInfo, 9> commands = {{
        {"list",
         "PAGE GAMEFILE [--hints FILE] [--exchange]",
         "Prints the page's entry list, one entry a line, as the window builds it: with --hints\n"
         "the names of that hint file, with --exchange the FONT page's exchanged order.\n",
         {{"--hints"}, {"--exchange"}},
         2,
         RunList},
        {"export",
         "PAGE GAMEFILE ENTRY OUT.bmp|OUT.png [--palette N]",
         "Writes the entry as the page shows it under palette choice N as a 16-colour bitmap,\n"
         "or as a 4-bit PNG when the name ends in .png.\n",
         {{"--palette"}, {}},
         4,
         RunExport},
        {"import",
         "PAGE GAMEFILE ENTRY IN.bmp|IN.png [--palette N] [--output FILE] [--clear-stp] [--backup]",
         "Imports a 16-colour bitmap or a PNG of at most 16 colours (told apart by content) into\n"
         "the entry (pixels and the addressed palette; the font keeps no colours) and writes the\n"
         "game file in place, or to FILE.\n",
         {{"--palette", "--output"}, {"--clear-stp", "--backup"}},
         4,
         RunImport},
        {"export-all",
         "PAGE GAMEFILE DIR [--palette N] [--png]",
         "Exports every entry that allows palette choice N into DIR, one bitmap per entry named\n"
         "by its label (00.bmp, 00-01.bmp, 0000.bmp), or with --png one 4-bit PNG (00.png); the\n"
         "other entries are skipped and counted.\n",
         {{"--palette"}, {"--png"}},
         3,
         RunExportAll},
        {"import-all",
         "PAGE GAMEFILE DIR [--palette N] [--output FILE] [--clear-stp] [--backup]",
         "Imports the pictures of DIR named by entry labels (00.bmp or 00.png; a label with both\n"
         "is refused). All or nothing: when one file is refused, the game file is not written\n"
         "and the message names that file.\n",
         {{"--palette", "--output"}, {"--clear-stp", "--backup"}},
         3,
         RunImportAll},
        {"palette-export",
         "PAGE GAMEFILE ENTRY OUT.pal [--palette N] [--format riff|edge]",
         "Saves the entry's addressed palette as a RIFF (default) or EDGE palette file.\n"
         "Pages unit and wldface only.\n",
         {{"--palette", "--format"}, {}},
         4,
         RunPaletteExport},
        {"palette-import",
         "PAGE GAMEFILE ENTRY IN.pal [--palette N] [--format riff|edge] "
         "[--output FILE] [--clear-stp] [--backup]",
         "Replaces the entry's addressed palette from a RIFF (default) or EDGE palette file and\n"
         "writes the game file in place, or to FILE. Pages unit and wldface only.\n",
         {{"--palette", "--format", "--output"}, {"--clear-stp", "--backup"}},
         4,
         RunPaletteImport},
        {"font-transfer",
         "FONTFILE TARGET --into world|battle|boot [--settings FILE] [--backup]",
         "Writes the whole font into a game executable at the offsets of the editor's settings\n"
         "file (beside the program, else ~/.config/Vorlake/Vorlake.ini, or FILE) when they are\n"
         "valid, else at the built-in ones; a settings file that exists but cannot be read is\n"
         "refused. TARGET must have the executable's exact size.\n",
         {{"--into", "--settings"}, {"--backup"}},
         2,
         RunFontTransfer},
        {"sample",
         "unit|wldface|evtface|font|world|battle|boot OUT",
         "Writes a synthetic file of the exact size for trying the tools without game files:\n"
         "pictures showing their entry's label under distinct palettes, a font of readable\n"
         "character codes, or a patterned executable. Never game data.\n",
         {{}, {}},
         2,
         RunSample},
    }};
    return commands;
}

// These notes explain the placeholders and options that several usage lines share, together with
// the exit statuses that every Run function answers.
const char kNotes[] =
    "PAGE is unit, wldface, evtface or font; GAMEFILE must have the page's exact size.\n"
    "ENTRY is the entry's index in decimal, from 0.\n"
    "--palette N is the palette choice of unit and wldface: 1 to 3 (パレット1 to パレット3)\n"
    "or 4 (パレットS, unit entry 76 only); default 1.\n"
    "Without --output a changed game file is replaced in place, safely; with --backup its old\n"
    "version is kept as NAME.bak beside it first.\n"
    "Imports keep each pixel's index, the palette's order where the picture brings no new\n"
    "colour, and bit 15 (STP) of every palette slot; --clear-stp clears bit 15 instead.\n"
    "Exit status: 0 done, 1 refused or failed (the reason on standard error), 2 usage error.\n";

}  // namespace

// Calling Commands() inside the static's initializer builds the table before the ToolInfo on first
// use. This holds whatever order translation units are initialized in.
const common::ToolInfo& VorlakeCli() {
    static const common::ToolInfo tool{"vorlake-cli", Commands(), kNotes};
    return tool;
}

}  // namespace editor
