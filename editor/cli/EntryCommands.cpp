// The commands on one entry of a page, and the entry list.

#include <ostream>

#include "editor/cli/Commands.h"
#include "editor/cli/EditorSession.h"
#include "editor/cli/PageArgs.h"
#include "editor/core/HintList.h"

namespace editor {

namespace {

// Turns a chain of session steps into the exit code: kExitDone if every step succeeded,
// kExitRefused as soon as any one refused.
int Status(bool done) {
    return done ? common::kExitDone : common::kExitRefused;
}

// The page, its game file, and the entry and palette choice of a command on one entry.
struct EntryTarget {
    PageKind page;
    std::string gameFile;
    int entry;
    // Already lowered by one from the --palette number; 0 when the option is absent.
    int palette;
    std::string file;  // the bitmap or palette file
};

// Palette commands name themselves, since only the pages with a palette group have them.
EntryTarget ParseEntryTarget(const common::CommandArgs& args,
                             const char* paletteCommand = nullptr) {
    // The positional words are page, game file, entry and file. The page is parsed first because
    // the entry range and the palette choice are both checked against it.
    const PageKind page = ParsePageName(args.positional[0]);
    if (paletteCommand) {
        // Throws UsageError for a page without a palette group, before any file is opened.
        RequirePalettePage(page, paletteCommand);
    }
    const int entry = ParseEntryIndex(args.positional[2], page);
    const int palette = ParsePaletteChoice(args, page);
    return {page, args.positional[1], entry, palette, args.positional[3]};
}

}  // namespace

int RunList(const common::CommandArgs& args, common::ToolContext& context) {
    const PageKind page = ParsePageName(args.positional[0]);
    std::vector<std::string> lines;
    // The hint file is read before the game file is opened, so an unreadable hint file refuses
    // without touching it. Without --hints the labels get no hint lines.
    if (const auto hints = args.Value("--hints")) {
        auto read = ReadHintLines(*hints);
        if (!read) {
            context.err << "vorlake-cli: the hint file " << *hints << " cannot be read\n";
            return common::kExitRefused;
        }
        lines = std::move(*read);
    }
    // No settings file is named, so the session reads no settings.
    EditorSession session(context.err, context.exeDir);
    if (!session.Open(page, args.positional[1])) {
        return common::kExitRefused;
    }
    for (const std::string& label :
         BuildHintLabels(page, FactsOf(page)->entryCount, lines, args.Has("--exchange"))) {
        context.out << label << '\n';
    }
    return common::kExitDone;
}

int RunExport(const common::CommandArgs& args, common::ToolContext& context) {
    const EntryTarget target = ParseEntryTarget(args);
    EditorSession session(context.err, context.exeDir);
    // The && chain stops at the first refused step; that step has already written its message, so
    // only the exit status is left to set.
    return Status(session.Open(target.page, target.gameFile) &&
                  session.Select(target.entry, target.palette) &&
                  session.ExportBitmap(target.file));
}

int RunImport(const common::CommandArgs& args, common::ToolContext& context) {
    const EntryTarget target = ParseEntryTarget(args);
    EditorSession session(context.err, context.exeDir);
    // Backups and the STP rule are set on the editor before any step runs.
    session.KeepBackups(args.Has("--backup"));
    ApplyStpOption(args, session.GetEditor());
    return Status(session.Open(target.page, target.gameFile) &&
                  session.Select(target.entry, target.palette) &&
                  session.ImportBitmap(target.file) && session.Save(args.Value("--output")));
}

int RunPaletteExport(const common::CommandArgs& args, common::ToolContext& context) {
    // Passing the command's name makes a page without a palette group refuse with a usage error
    // that names it.
    const EntryTarget target = ParseEntryTarget(args, "palette-export");
    const int format = ParsePaletteFormat(args);
    EditorSession session(context.err, context.exeDir);
    return Status(session.Open(target.page, target.gameFile) &&
                  session.Select(target.entry, target.palette) &&
                  session.ExportPalette(target.file, format));
}

int RunPaletteImport(const common::CommandArgs& args, common::ToolContext& context) {
    const EntryTarget target = ParseEntryTarget(args, "palette-import");
    const int format = ParsePaletteFormat(args);
    EditorSession session(context.err, context.exeDir);
    session.KeepBackups(args.Has("--backup"));
    ApplyStpOption(args, session.GetEditor());
    return Status(session.Open(target.page, target.gameFile) &&
                  session.Select(target.entry, target.palette) &&
                  session.ImportPalette(target.file, format) &&
                  session.Save(args.Value("--output")));
}

}  // namespace editor
