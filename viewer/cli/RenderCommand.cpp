/*
 * Runs the render command. It parses BLOCK, SHAPE and --palette, opens BATTLE.BIN and EVTCHR.BIN
 * in a ViewerSession, then chooses the block, the palette and the shape in that order. It saves
 * either the core's view bitmap or its clip bitmap. A failed open, choice or save answers
 * kExitRefused.
 */
#include "viewer/cli/Commands.h"
#include "viewer/cli/ViewerArgs.h"
#include "viewer/cli/ViewerSession.h"

namespace viewer {

// All parsing runs before any file is opened, so a bad BLOCK, SHAPE or --palette throws UsageError
// without reading any file.
int RunRender(const common::CommandArgs& args, common::ToolContext& context) {
    const int block = ParseBlock(args.positional[2]);
    const std::string shape = ParseShapeLabel(args.positional[3]);
    const int palette = ParsePalette(args);
    ViewerSession session(context.err);
    if (!session.OpenBattle(args.positional[0]) || !session.OpenEvtChr(args.positional[1]) ||
        !session.ChooseBlock(block)) {
        return common::kExitRefused;
    }
    session.ChoosePalette(palette);
    if (!session.ChooseShape(shape)) {
        return common::kExitRefused;
    }
    const QuindleCore& core = session.Core();
    const common::Bitmap& picture = args.Has("--view") ? core.ViewBitmap() : core.ClipBitmap();
    return session.SaveBitmap(args.positional[4], picture) ? common::kExitDone
                                                           : common::kExitRefused;
}

}  // namespace viewer
