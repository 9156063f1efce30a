// Every entry of a page at once, one picture per entry named by the entry's label.

#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>
#include <vector>

#include "common/GeneralError.h"
#include "common/Paths.h"
#include "editor/cli/Commands.h"
#include "editor/cli/EditorSession.h"
#include "editor/cli/PageArgs.h"
#include "editor/core/EntryBatch.h"
#include "editor/core/EntryLabel.h"

namespace editor {

namespace {

std::string Bitmaps(int count) {
    // The count with its noun: 1 gives "1 bitmap", 3 gives "3 bitmaps".
    return std::to_string(count) + (count == 1 ? " bitmap" : " bitmaps");
}

std::string SkippedNote(int skipped, PageKind page, int palette) {
    // With nothing skipped the summary ends after the folder name. Otherwise, for 2 skipped with
    // palette index 1, it appends ", 2 skipped (their entries do not offer " plus item 1's caption
    // and ")".
    if (skipped == 0) {
        return {};
    }
    return ", " + std::to_string(skipped) + " skipped (their entries do not offer " +
           PaletteCaption(page, palette) + ")";
}

}  // namespace

int RunExportAll(const common::CommandArgs& args, common::ToolContext& context) {
    const PageKind page = ParsePageName(args.positional[0]);
    const int palette = ParsePaletteChoice(args, page);
    const std::string& dir = args.positional[2];

    EditorSession session(context.err, context.exeDir);
    // The game file is opened before the folder is created, so a refused game file creates no
    // folder.
    if (!session.Open(page, args.positional[1])) {
        return common::kExitRefused;
    }
    std::error_code error;
    // This overload reports through error instead of throwing; a folder that already exists is not
    // an error.
    std::filesystem::create_directories(common::ToFsPath(dir), error);
    if (error) {
        context.err << "vorlake-cli: the folder " << dir << " cannot be created\n";
        return common::kExitRefused;
    }
    common::UnwatchedProgress progress;
    const Page& opened = session.OpenPage();
    // Works on the opened page's description and bytes through the session's batch interaction.
    // The --png flag is passed straight through.
    const BatchOutcome outcome = ExportEntries(session.Ui(), opened.Description(), opened.Buffer(),
                                               palette, dir, args.Has("--png"), progress);
    // Any end other than kDone refuses the command.
    if (outcome.end != BatchOutcome::End::kDone) {
        context.err << "vorlake-cli: nothing written to " << dir << '\n';
        return common::kExitRefused;
    }
    context.out << Bitmaps(outcome.files) << " written to " << dir
                << SkippedNote(outcome.skipped, page, palette) << '\n';
    return common::kExitDone;
}

int RunImportAll(const common::CommandArgs& args, common::ToolContext& context) {
    const PageKind page = ParsePageName(args.positional[0]);
    const int palette = ParsePaletteChoice(args, page);
    const std::string& dir = args.positional[2];

    EditorSession session(context.err, context.exeDir);
    // Unlike the export, the STP rule and backups are set before Open, and the folder must already
    // exist.
    ApplyStpOption(args, session.GetEditor());
    session.KeepBackups(args.Has("--backup"));
    if (!session.Open(page, args.positional[1])) {
        return common::kExitRefused;
    }
    std::error_code error;
    // With an error_code this does not throw: a missing path and one that cannot be checked both
    // end here.
    if (!std::filesystem::is_directory(common::ToFsPath(dir), error)) {
        context.err << "vorlake-cli: " << dir << " is not a folder\n";
        return common::kExitRefused;
    }
    // The imports go into the game file held in memory; it is written only when every present
    // file has been accepted.
    common::UnwatchedProgress progress;
    Page& opened = session.OpenPage();
    BatchOutcome outcome;
    // A GeneralError raised during the import is reported with its own text. Save has not run, so
    // the file on disk is as it was.
    try {
        outcome = opened.ImportAllEntries(dir, palette, progress);
    } catch (const common::GeneralError& damaged) {
        context.err << damaged.what() << "\nvorlake-cli: nothing written\n";
        return common::kExitRefused;
    }
    if (outcome.end != BatchOutcome::End::kDone) {
        context.err << "vorlake-cli: " << outcome.failedFile << " was refused; nothing written\n";
        return common::kExitRefused;
    }
    // A folder with no matching names refuses rather than reporting success. The example name is
    // entry 0's label, so the message shows the naming the page expects.
    if (outcome.files == 0) {
        context.err << "vorlake-cli: " << dir << " holds no picture named after an entry (such as "
                    << EntryLabel(0, page) << ".bmp or .png); nothing written\n";
        return common::kExitRefused;
    }
    // Reached only once every present file was accepted; a refused save has already written its
    // own message.
    if (!session.Save(args.Value("--output"))) {
        return common::kExitRefused;
    }
    context.out << Bitmaps(outcome.files) << " imported from " << dir
                << SkippedNote(outcome.skipped, page, palette) << '\n';
    return common::kExitDone;
}

}  // namespace editor
