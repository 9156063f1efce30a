/*
 * Writes a synthetic file picked by name to the path given as the second word. The name is one of
 * the four page game files or one of the three executables the font can be moved into. The bytes
 * go through the common save routine with kWriteSilently, and only a result of 0 counts as done.
 */
#include <ostream>
#include <string_view>

#include "common/BatchInteraction.h"
#include "common/MyIO.h"
#include "editor/cli/Commands.h"
#include "editor/cli/Samples.h"

namespace editor {

namespace {

// An unknown name throws UsageError before anything is written.
std::vector<std::uint8_t> SampleBytes(std::string_view kind) {
    if (kind == "unit") {
        return SampleGameFile(kUnitPage);
    }
    if (kind == "wldface") {
        return SampleGameFile(kWldfPage);
    }
    if (kind == "evtface") {
        return SampleGameFile(kEvtfPage);
    }
    if (kind == "font") {
        return SampleGameFile(kFontPage);
    }
    if (kind == "world") {
        return SampleExecutable(FontTarget::kWorldBin);
    }
    if (kind == "battle") {
        return SampleExecutable(FontTarget::kBattleBin);
    }
    if (kind == "boot") {
        return SampleExecutable(FontTarget::kBootBin);
    }
    throw common::UsageError{"unknown sample \"" + std::string(kind) +
                             "\": use unit, wldface, evtface, font, world, battle or boot"};
}

}  // namespace

int RunSample(const common::CommandArgs& args, common::ToolContext& context) {
    const std::vector<std::uint8_t> bytes = SampleBytes(args.positional[0]);
    common::BatchInteraction ui(context.err);
    const int result =
        common::SaveFileWithPrompt(ui, common::kWriteSilently, args.positional[1], bytes.data(),
                                   static_cast<std::int32_t>(bytes.size()));
    return result == 0 ? common::kExitDone : common::kExitRefused;
}

}  // namespace editor
