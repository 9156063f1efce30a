/*
 * Describes the six commands of quindle-cli as a static table of common::CommandInfo entries and
 * wraps that table with the closing notes in one common::ToolInfo, which QuindleCli returns. Each
 * entry holds a name, a usage line, help text, two option lists, a count and the Run function from
 * Commands.h. The first option list holds options that take a value, such as "--palette P" and
 * "--output FILE"; the second holds plain switches. Each count equals the number of positional
 * words in the entry's usage line. The table and the tool are both function-local statics, built
 * on first use and handed out by reference.
 */
#include <array>

#include "viewer/cli/Commands.h"

namespace viewer {

namespace {

// The 6 in both array types must change together with the entries. More entries than the size
// fails to compile. Fewer entries leave value-initialised entries at the end.
const std::array<common::CommandInfo, 6>& Commands() {
    static const std::array<common::CommandInfo, 6> commands = {{
        {"list",
         "EVTCHR.BIN",
         "Prints each block's number and the labels of its shapes: \"0: D2 D3 D4\".\n",
         {{}, {}},
         1,
         RunList},
        {"export",
         "EVTCHR.BIN BLOCK OUT.bmp|OUT.png [--palette P]",
         "Writes the block's 256 x 200 sheet under palette P as a 16-colour bitmap, or as a\n"
         "4-bit PNG when the name ends in .png.\n",
         {{"--palette"}, {}},
         3,
         RunExport},
        {"export-all",
         "EVTCHR.BIN DIR [--palette P] [--png]",
         "Writes every block's sheet under palette P into DIR as <block>.bmp: 0.bmp, 1.bmp, ...,\n"
         "or with --png as 4-bit PNGs (0.png). The files appear together when all are written;\n"
         "on any failure none is.\n",
         {{"--palette"}, {"--png"}},
         2,
         RunExportAll},
        {"import",
         "EVTCHR.BIN BLOCK IN.bmp|IN.png [--palette P] [--output FILE] [--clear-stp] [--backup]",
         "Imports a 16-colour bitmap or a PNG of at most 16 colours (told apart by content) of at\n"
         "least 256 x 200 into the block's sheet and its palette P, then writes EVTCHR.BIN in\n"
         "place, or to FILE. Each pixel keeps its index, palette P its order where the picture\n"
         "brings no new colour, and each slot its bit 15 (STP); --clear-stp clears bit 15\n"
         "instead. With --backup the old file is kept as NAME.bak beside it first.\n",
         {{"--palette", "--output"}, {"--clear-stp", "--backup"}},
         3,
         RunImport},
        {"render",
         "BATTLE.BIN EVTCHR.BIN BLOCK SHAPE OUT.bmp [--palette P] [--view]",
         "Writes the shape SHAPE (its label, D2 to F9) of the block as the viewer composes it:\n"
         "the 80 x 80 clip, or with --view the 256 x 200 sheet with the shape's frames; 32 bits\n"
         "per pixel (an RGB PNG when the name ends in .png).\n",
         {{"--palette"}, {"--view"}},
         5,
         RunRender},
        {"sample",
         "evtchr|battle OUT",
         "Writes a synthetic file for trying the viewer without game files: a few blocks of\n"
         "labelled sheets with mirrored, rotated and overlapping shapes, or a BATTLE.BIN of the\n"
         "game's size whose tables hold plausible angles and sizes. Never game data.\n",
         {{}, {}},
         2,
         RunSample},
    }};
    return commands;
}

// The notes apply to all six commands. The exit codes they list are the common::kExitDone and
// common::kExitRefused results of the Run functions, plus the usage-error status reached by
// throwing common::UsageError.
const char kNotes[] =
    "BLOCK is the block's number in decimal, from 0; P is a palette from 0 to 15, default 0.\n"
    "Exit status: 0 done, 1 refused or failed (the reason on standard error), 2 usage error.\n";

}  // namespace

// Commands() returns a reference to a static array, so the tool built from it stays valid for the
// rest of the program.
const common::ToolInfo& QuindleCli() {
    static const common::ToolInfo tool{"quindle-cli", Commands(), kNotes};
    return tool;
}

}  // namespace viewer
