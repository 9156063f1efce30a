/*
 * Turns the page commands' words into page kinds, entry and palette indices and palette formats. A
 * word that does not fit throws UsageError with a message naming the accepted words or range.
 * Palette limits come from the editor's standard page descriptions, built once in function-local
 * statics, so no game file is needed to check an argument.
 */
#include "editor/cli/PageArgs.h"

#include <array>
#include <string_view>

#include "common/CommandLineTool.h"
#include "common/MyIOBmp.h"

#include "editor/core/Editor.h"

namespace editor {

namespace {

// Ordered by PageKind value, so a name's index in this array is its PageKind.
constexpr std::array<std::string_view, kPageCount> kPageNames = {"unit", "wldface", "evtface",
                                                                 "font"};

// The edge palette is the second file type of the palette dialogs.
constexpr int kEdgePaletteFormat = 2;

// The number of items in the page's palette group; 0 for a page without one.
int PaletteItemCount(PageKind page) {
    static const Editor::PageDescriptions pages = Editor::StandardPages();
    return static_cast<int>(pages[static_cast<std::size_t>(page)].paletteItems.size());
}

}  // namespace

PageKind ParsePageName(const std::string& word) {
    for (std::size_t i = 0; i < kPageNames.size(); ++i) {
        if (word == kPageNames[i]) {
            return static_cast<PageKind>(i);
        }
    }
    throw common::UsageError{"unknown page \"" + word + "\": use unit, wldface, evtface or font"};
}

int ParseEntryIndex(const std::string& word, PageKind page) {
    // An entry count of N accepts the words 0 to N−1.
    const int last = FactsOf(page)->entryCount - 1;
    const auto entry = common::ParseDecimal(word, 0, last);
    if (!entry) {
        throw common::UsageError{"ENTRY \"" + word + "\" is not a decimal number from 0 to " +
                                 std::to_string(last) + " (the " + std::string(kPageNames[page]) +
                                 " page's entries)"};
    }
    return *entry;
}

int ParsePaletteChoice(const common::CommandArgs& args, PageKind page) {
    const auto value = args.Value("--palette");
    if (!value) {
        return 0;
    }
    const int items = PaletteItemCount(page);
    if (items == 0) {
        throw common::UsageError{"the " + std::string(kPageNames[page]) +
                                 " page has no palette choice: leave out --palette"};
    }
    // The user counts from 1: --palette 2 on a page with three items returns index 1.
    const auto number = common::ParseDecimal(*value, 1, items);
    if (!number) {
        throw common::UsageError{"--palette must be a number from 1 to " + std::to_string(items) +
                                 " on the " + std::string(kPageNames[page]) + " page"};
    }
    return *number - 1;
}

int ParsePaletteFormat(const common::CommandArgs& args) {
    const auto value = args.Value("--format");
    // An absent option and "riff" both give the RIFF index.
    if (!value || *value == "riff") {
        return common::kRiffPaletteFormat;
    }
    if (*value == "edge") {
        return kEdgePaletteFormat;
    }
    throw common::UsageError{"--format must be riff or edge"};
}

void ApplyStpOption(const common::CommandArgs& args, Editor& editor) {
    // Keeping the STP bit is the default; only --clear-stp turns it off.
    editor.SetKeepStp(!args.Has("--clear-stp"));
}

void RequirePalettePage(PageKind page, const char* command) {
    if (PaletteItemCount(page) == 0) {
        throw common::UsageError{std::string(command) +
                                 " works on the unit and wldface pages only"};
    }
}

std::string PaletteCaption(PageKind page, int palette) {
    static const Editor::PageDescriptions pages = Editor::StandardPages();
    const auto& items = pages[static_cast<std::size_t>(page)].paletteItems;
    // An index outside the group gives an empty caption instead of throwing.
    if (palette < 0 || palette >= static_cast<int>(items.size())) {
        return {};
    }
    return items[static_cast<std::size_t>(palette)];
}

}  // namespace editor
