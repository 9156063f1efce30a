#pragma once

#include <cstdint>
#include <vector>

#include "editor/core/FontTransfer.h"
#include "editor/core/PageDescription.h"
#include "editor/core/PageKind.h"

namespace editor {

// A synthetic game file of the page's exact size, written through the page's own rules: every
// entry shows its label, each entry and palette choice in its own colours (a shown palette is
// always the one an import of its export writes, so such a round trip changes no byte); the
// font's glyphs show their character codes. The bytes no entry uses are a fixed pattern.
GameBuffer SampleGameFile(PageKind page);

// A patterned file of the game executable's exact size, for the font transfer. BATTLE.BIN is
// the viewer's sample too, with the tables it draws its shapes with.
std::vector<std::uint8_t> SampleExecutable(FontTarget target);

}  // namespace editor
