/*
 * Copies the FONT page's font into one of the game executables, at offsets taken from the editor's
 * settings. The target comes from --into. The settings file is the one FindEditorSettings finds,
 * or the one --settings names. A settings file that exists but cannot be loaded, or is too large,
 * refuses the command. Otherwise the session reads the same file at start-up, so the FONT page's
 * offsets are in place and are validated before TransferFont writes.
 */
#include <filesystem>
#include <ostream>
#include <system_error>

#include "common/IniFile.h"
#include "common/Paths.h"
#include "editor/cli/Commands.h"
#include "editor/cli/EditorSession.h"
#include "editor/cli/SettingsLocation.h"
#include "editor/core/FontTransfer.h"

namespace editor {

namespace {

// Printed right after the settings file's name when that file exists but cannot be loaded.
constexpr char kSettingsUnreadRefusal[] =
    " を読み込めません。フォントの書き込み位置が分からないため、書き込みません。\n";

// A missing or unknown --into throws UsageError before any file is read.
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

// BOOT.BIN holds the font at two offsets, so its text names both, as "A and B"; the other targets
// give one number.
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

    // Empty when no settings file was found; the session then reads nothing.
    std::string settings = FindEditorSettings(context.exeDir);
    if (const auto named = args.Value("--settings")) {
        std::error_code error;
        // A --settings path that does not exist refuses the command rather than falling back to
        // the file found beside the program.
        if (!std::filesystem::exists(common::ToFsPath(*named), error)) {
            context.err << "vorlake-cli: the settings file " << *named << " cannot be read\n";
            return common::kExitRefused;
        }
        settings = *named;
    }
    // Offsets nobody chose are never written at: the user's own may be in the file.
    if (!settings.empty()) {
        common::IniFile probe;
        const common::ReadStatus read = probe.Load(settings);
        if (read == common::ReadStatus::kCannotRead || read == common::ReadStatus::kTooLarge) {
            context.err << "vorlake-cli: " << settings << kSettingsUnreadRefusal;
            return common::kExitRefused;
        }
    }

    // The FONT page takes its offsets from the settings at start-up and checks them there.
    EditorSession session(context.err, context.exeDir, settings);
    if (!session.Open(kFontPage, fontFile)) {
        return common::kExitRefused;
    }
    const FontOffsets offsets =
        ValidateFontOffsets(FontOffsetsOf(session.GetEditor().Status().FONT));
    session.KeepBackups(args.Has("--backup"));
    const int result = TransferFont(session.Ui(), session.OpenPage().Buffer(), target, targetFile,
                                    offsets, false, session.OpenPage().Backups());
    // Only a negative result counts as refused; the summary line goes to the output stream.
    if (result < 0) {
        return common::kExitRefused;
    }
    context.out << "font written into " << targetFile << " at " << OffsetsText(target, offsets)
                << '\n';
    return common::kExitDone;
}

}  // namespace editor
