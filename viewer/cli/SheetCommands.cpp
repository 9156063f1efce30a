// The block list and the sheets: these need no BATTLE.BIN, whose tables only shape the clip.

#include <ostream>

#include "viewer/cli/Commands.h"
#include "viewer/cli/ViewerArgs.h"
#include "viewer/cli/ViewerSession.h"

namespace viewer {

namespace {

int Status(bool done) {
    return done ? common::kExitDone : common::kExitRefused;
}

bool OpenSheets(ViewerSession& session, const std::string& evtChr) {
    session.WithoutBattle();
    return session.OpenEvtChr(evtChr);
}

}  // namespace

int RunList(const common::CommandArgs& args, common::ToolContext& context) {
    ViewerSession session(context.err);
    if (!OpenSheets(session, args.positional[0])) {
        return common::kExitRefused;
    }
    for (int block = 0; block < session.BlockCount(); ++block) {
        session.ChooseBlock(block);
        context.out << block << ':';
        for (const std::string& shape : session.Core().Controls().cboShp_Num.Items) {
            context.out << ' ' << shape;
        }
        context.out << '\n';
    }
    return common::kExitDone;
}

int RunExport(const common::CommandArgs& args, common::ToolContext& context) {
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
    session.Core().SetBackup(args.Has("--backup"));
    session.Core().SetStpRule(args.Has("--clear-stp") ? common::StpRule::kClear
                                                      : common::StpRule::kKeep);
    if (!OpenSheets(session, args.positional[0]) || !session.ChooseBlock(block)) {
        return common::kExitRefused;
    }
    session.ChoosePalette(palette);
    return Status(session.ImportSheet(args.positional[2]) && session.Save(args.Value("--output")));
}

}  // namespace viewer
