#include "editor/core/FontPage.h"

#include "editor/core/EntryImage.h"

namespace editor {

PageDescription FontPageDescription() {
    PageDescription page;
    page.kind = kFontPage;
    page.facts = *FactsOf(kFontPage);
    page.bitmapWidth = 10;
    page.bitmapHeight = 14;
    page.paths = [](TAppliStatus& status) {
        return PagePaths{&status.FONT.BinPath, &status.FONT.BmpPath, nullptr};
    };
    page.importPrefix = [](const common::Bitmap&) { return std::string("10x14 "); };
    page.imagePlacement = [](const common::Bitmap&, bool adjustAspect) {
        return AspectPlacement(112, 16, adjustAspect);
    };
    page.commandCaptions = {"FONT [PS1]WORLD.BINの書き換え(&W)...",
                            "FONT [PS1]BATTLE.BINの書き換え(&B)...",
                            "FONT [PSP]BOOT.BINの書き換え(&E)..."};
    // The glyph codec (drawEntry, storeEntry), the start-up steps (onReset: the fixed palette
    // and the offsets' check) and the transfers (runCommand) come with the page's own rules.
    return page;
}

}  // namespace editor
