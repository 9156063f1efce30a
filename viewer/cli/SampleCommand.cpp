/*
 * Writes a synthetic EVTCHR.BIN or BATTLE.BIN, chosen by the first positional word, to the path
 * given in the second. The write goes through a batch interaction that reports on the error
 * stream. A kind other than evtchr or battle is a usage error, and any nonzero save result becomes
 * kExitRefused.
 */
#include <string_view>

#include "common/BatchInteraction.h"
#include "common/MyIO.h"
#include "common/SampleBattleBin.h"
#include "viewer/cli/Commands.h"
#include "viewer/cli/Samples.h"

namespace viewer {

int RunSample(const common::CommandArgs& args, common::ToolContext& context) {
    const std::string_view kind = args.positional[0];
    std::vector<std::uint8_t> bytes;
    if (kind == "evtchr") {
        bytes = SampleEvtChr();
    } else if (kind == "battle") {
        bytes = common::SampleBattleBin();
    } else {
        throw common::UsageError{"unknown sample \"" + std::string(kind) +
                                 "\": use evtchr or battle"};
    }
    common::BatchInteraction ui(context.err);
    const int result =
        common::SaveFileWithPrompt(ui, common::kWriteSilently, args.positional[1], bytes.data(),
                                   static_cast<std::int32_t>(bytes.size()));
    return result == 0 ? common::kExitDone : common::kExitRefused;
}

}  // namespace viewer
