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
#include "editor/core/EntryLabel.h"

namespace editor {

namespace {

std::string EntryFile(const std::string& dir, int entry, PageKind page, const char* extension) {
    return common::FromFsPath(common::ToFsPath(dir) / (EntryLabel(entry, page) + extension));
}

bool IsFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(common::ToFsPath(path), error);
}

// The picture of each entry in the folder: its label with ".bmp" or ".png". Nothing when a
// label has both, since either choice could be the wrong one; `ambiguous` then names it.
std::optional<std::vector<std::string>> EntryPictures(const std::string& dir, PageKind page,
                                                      std::string& ambiguous) {
    std::vector<std::string> pictures(static_cast<std::size_t>(FactsOf(page)->entryCount));
    for (int entry = 0; entry < FactsOf(page)->entryCount; ++entry) {
        const std::string bmp = EntryFile(dir, entry, page, ".bmp");
        const std::string png = EntryFile(dir, entry, page, ".png");
        if (IsFile(bmp) && IsFile(png)) {
            ambiguous = EntryLabel(entry, page);
            return std::nullopt;
        }
        pictures[static_cast<std::size_t>(entry)] = IsFile(bmp) ? bmp : IsFile(png) ? png : "";
    }
    return pictures;
}

std::string Bitmaps(int count) {
    return std::to_string(count) + (count == 1 ? " bitmap" : " bitmaps");
}

std::string SkippedNote(int skipped, PageKind page, int palette) {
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
    const char* extension = args.Has("--png") ? ".png" : ".bmp";

    EditorSession session(context.err, context.exeDir);
    if (!session.Open(page, args.positional[1])) {
        return common::kExitRefused;
    }
    std::error_code error;
    std::filesystem::create_directories(common::ToFsPath(dir), error);
    if (error) {
        context.err << "vorlake-cli: the folder " << dir << " cannot be created\n";
        return common::kExitRefused;
    }
    int written = 0;
    int skipped = 0;
    for (int entry = 0; entry < FactsOf(page)->entryCount; ++entry) {
        if (!session.ChooseEntry(entry)) {
            return common::kExitRefused;
        }
        if (!session.Offers(palette)) {
            ++skipped;
            continue;
        }
        if (!session.ChoosePalette(palette) ||
            !session.ExportBitmap(EntryFile(dir, entry, page, extension))) {
            return common::kExitRefused;
        }
        ++written;
    }
    context.out << Bitmaps(written) << " written to " << dir << SkippedNote(skipped, page, palette)
                << '\n';
    return common::kExitDone;
}

int RunImportAll(const common::CommandArgs& args, common::ToolContext& context) {
    const PageKind page = ParsePageName(args.positional[0]);
    const int palette = ParsePaletteChoice(args, page);
    const std::string& dir = args.positional[2];

    EditorSession session(context.err, context.exeDir);
    ApplyStpOption(args, session.GetEditor());
    session.KeepBackups(args.Has("--backup"));
    if (!session.Open(page, args.positional[1])) {
        return common::kExitRefused;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(common::ToFsPath(dir), error)) {
        context.err << "vorlake-cli: " << dir << " is not a folder\n";
        return common::kExitRefused;
    }
    std::string ambiguous;
    const auto pictures = EntryPictures(dir, page, ambiguous);
    if (!pictures) {
        context.err << "vorlake-cli: " << dir << " holds both " << ambiguous << ".bmp and "
                    << ambiguous << ".png; nothing written\n";
        return common::kExitRefused;
    }
    // The imports go into the game file held in memory; it is written only when every present
    // file has been accepted.
    int imported = 0;
    int skipped = 0;
    for (int entry = 0; entry < FactsOf(page)->entryCount; ++entry) {
        const std::string& file = (*pictures)[static_cast<std::size_t>(entry)];
        if (file.empty()) {
            continue;
        }
        if (!session.ChooseEntry(entry)) {
            return common::kExitRefused;
        }
        if (!session.Offers(palette)) {
            ++skipped;
            continue;
        }
        bool accepted = false;
        try {
            accepted = session.ChoosePalette(palette) && session.ImportBitmap(file);
        } catch (const common::GeneralError& damaged) {
            context.err << damaged.what() << '\n';
        }
        if (!accepted) {
            context.err << "vorlake-cli: " << file << " was refused; nothing written\n";
            return common::kExitRefused;
        }
        ++imported;
    }
    if (imported == 0) {
        context.err << "vorlake-cli: " << dir << " holds no picture named after an entry (such as "
                    << EntryLabel(0, page) << ".bmp or .png); nothing written\n";
        return common::kExitRefused;
    }
    if (!session.Save(args.Value("--output"))) {
        return common::kExitRefused;
    }
    context.out << Bitmaps(imported) << " imported from " << dir
                << SkippedNote(skipped, page, palette) << '\n';
    return common::kExitDone;
}

}  // namespace editor
