// The block list and the sheets: these need no BATTLE.BIN, whose tables only shape the clip.

#include <filesystem>
#include <ostream>
#include <system_error>

#include "common/Paths.h"

#include "viewer/cli/Commands.h"
#include "viewer/cli/ViewerArgs.h"
#include "viewer/cli/ViewerSession.h"
#include "viewer/core/SheetBatch.h"

namespace viewer {

namespace {

// Maps a command's success to kExitDone and its failure to kExitRefused.
int Status(bool done) {
    return done ? common::kExitDone : common::kExitRefused;
}

bool OpenSheets(ViewerSession& session, const std::string& evtChr) {
    // Called before OpenEvtChr, so the session opens the sheets without asking for a BATTLE.BIN.
    session.WithoutBattle();
    return session.OpenEvtChr(evtChr);
}

}  // namespace

int RunList(const common::CommandArgs& args, common::ToolContext& context) {
    ViewerSession session(context.err);
    if (!OpenSheets(session, args.positional[0])) {
        return common::kExitRefused;
    }
    // Each block is chosen in turn because the shape labels are read from the core state of the
    // chosen block. The result of ChooseBlock is not checked.
    for (int block = 0; block < session.BlockCount(); ++block) {
        session.ChooseBlock(block);
        context.out << block << ':';
        for (const std::string& shape : session.Core().State().shapes.items) {
            context.out << ' ' << shape;
        }
        context.out << '\n';
    }
    return common::kExitDone;
}

int RunExport(const common::CommandArgs& args, common::ToolContext& context) {
    // BLOCK and --palette are parsed before the file is opened, so a usage error stops the command
    // before any reading.
    const int block = ParseBlock(args.positional[1]);
    const int palette = ParsePalette(args);
    ViewerSession session(context.err);
    if (!OpenSheets(session, args.positional[0]) || !session.ChooseBlock(block)) {
        return common::kExitRefused;
    }
    session.ChoosePalette(palette);
    return Status(session.ExportSheet(args.positional[2]));
}

int RunImport(const common::CommandArgs& args, common::ToolContext& context) {
    const int block = ParseBlock(args.positional[1]);
    const int palette = ParsePalette(args);
    ViewerSession session(context.err);
    // The backup and STP rules are set on the core before anything opens, so they are already in
    // force when ImportSheet and Save run.
    session.Core().SetBackup(args.Has("--backup"));
    session.Core().SetStpRule(args.Has("--clear-stp") ? common::StpRule::kClear
                                                      : common::StpRule::kKeep);
    if (!OpenSheets(session, args.positional[0]) || !session.ChooseBlock(block)) {
        return common::kExitRefused;
    }
    session.ChoosePalette(palette);
    // Save runs only if the import succeeded. With no --output, Value gives nothing, and the help
    // text says the file is then written in place.
    return Status(session.ImportSheet(args.positional[2]) && session.Save(args.Value("--output")));
}

int RunExportAll(const common::CommandArgs& args, common::ToolContext& context) {
    const int palette = ParsePalette(args);
    const std::string& dir = args.positional[1];
    ViewerSession session(context.err);
    if (!OpenSheets(session, args.positional[0])) {
        return common::kExitRefused;
    }
    std::error_code error;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is not an error.
    std::filesystem::create_directories(common::ToFsPath(dir), error);
    if (error) {
        context.err << "quindle-cli: the folder " << dir << " cannot be created\n";
        return common::kExitRefused;
    }
    common::UnwatchedProgress progress;
    const common::BatchOutcome outcome =
        ExportSheets(session.Ui(), session.Core().Buffer(), session.BlockCount(), palette, dir,
                     args.Has("--png"), progress);
    // Any end other than kDone is reported as nothing written, which matches the all-or-none
    // promise in the export-all help.
    if (outcome.end != common::BatchOutcome::End::kDone) {
        context.err << "quindle-cli: nothing written to " << dir << '\n';
        return common::kExitRefused;
    }
    // Example: one file prints "1 sheet written to DIR", and two print "2 sheets".
    context.out << outcome.files << (outcome.files == 1 ? " sheet" : " sheets") << " written to "
                << dir << '\n';
    return common::kExitDone;
}

}  // namespace viewer
