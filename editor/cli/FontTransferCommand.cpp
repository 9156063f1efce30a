#include <filesystem>
#include <ostream>
#include <system_error>

#include "common/Paths.h"
#include "editor/cli/Commands.h"
#include "editor/cli/EditorSession.h"
#include "editor/cli/SettingsLocation.h"
#include "editor/core/FontTransfer.h"

namespace editor {

namespace {

FontTarget ParseFontTarget(const common::CommandArgs& args) {
    const auto into = args.Value("--into");
    if (!into) {
        throw common::UsageError{"font-transfer needs --into world, battle or boot"};
    }
    if (*into == "world") {
        return FontTarget::kWorldBin;
    }
    if (*into == "battle") {
        return FontTarget::kBattleBin;
    }
    if (*into == "boot") {
        return FontTarget::kBootBin;
    }
    throw common::UsageError{"--into must be world, battle or boot"};
}

std::string OffsetsText(FontTarget target, const FontOffsets& offsets) {
    switch (target) {
        case FontTarget::kWorldBin:
            return std::to_string(offsets.worldBin);
        case FontTarget::kBattleBin:
            return std::to_string(offsets.battleBin);
        case FontTarget::kBootBin:
            break;
    }
    return std::to_string(offsets.bootBin1) + " and " + std::to_string(offsets.bootBin2);
}

}  // namespace

int RunFontTransfer(const common::CommandArgs& args, common::ToolContext& context) {
    const FontTarget target = ParseFontTarget(args);
    const std::string& fontFile = args.positional[0];
    const std::string& targetFile = args.positional[1];

    std::string settings = FindEditorSettings(context.exeDir);
    if (const auto named = args.Value("--settings")) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(common::ToFsPath(*named), error)) {
            context.err << "vorlake-cli: the settings file " << *named << " cannot be read\n";
            return common::kExitRefused;
        }
        settings = *named;
    }

    // The FONT page takes its offsets from the settings at start-up and checks them there.
    EditorSession session(context.err, context.exeDir, settings);
    if (!session.Open(kFontPage, fontFile)) {
        return common::kExitRefused;
    }
    const FontOffsets offsets =
        ValidateFontOffsets(FontOffsetsOf(session.GetEditor().Status().FONT));
    const int result =
        TransferFont(session.Ui(), session.OpenPage().Buffer(), target, targetFile, offsets, false);
    if (result < 0) {
        return common::kExitRefused;
    }
    context.out << "font written into " << targetFile << " at " << OffsetsText(target, offsets)
                << '\n';
    return common::kExitDone;
}

}  // namespace editor
