#pragma once

#include <optional>
#include <string>

#include "common/CommandArgs.h"
#include "editor/core/PageKind.h"

namespace editor {

class Editor;

// The arguments the page commands share, checked against the page before any file is read; a
// word that does not fit throws UsageError.

// "unit", "wldface", "evtface", "font".
PageKind ParsePageName(const std::string& word);
// The entry's index in decimal, from 0 to the page's last entry.
int ParseEntryIndex(const std::string& word, PageKind page);
// "--palette N" as the palette group's item index (N - 1); 0 when not given. Pages without a
// palette group refuse the option.
int ParsePaletteChoice(const common::CommandArgs& args, PageKind page);
// "--format riff|edge" as the palette format index (1 RIFF, 2 EDGE); RIFF when not given.
int ParsePaletteFormat(const common::CommandArgs& args);
// "--clear-stp": palettes written from pictures and palette files get bit 15 cleared, as the
// option "STPビットを保持する" unchecked does; without it each slot keeps its bit.
void ApplyStpOption(const common::CommandArgs& args, Editor& editor);
// Palette files belong to the pages with a palette group.
void RequirePalettePage(PageKind page, const char* command);

// The palette group's caption of item index P ("パレット1" ... "パレットS").
std::string PaletteCaption(PageKind page, int palette);

}  // namespace editor
