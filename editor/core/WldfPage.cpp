#include "editor/core/WldfPage.h"

#include "editor/core/EntryImage.h"

namespace editor {

PageDescription WldfPageDescription() {
    PageDescription page;
    page.kind = kWldfPage;
    page.facts = *FactsOf(kWldfPage);
    page.paletteItems = {"パレット1", "パレット2", "パレット3"};
    page.firstPaletteOnOpen = true;
    page.bitmapWidth = 32;
    page.bitmapHeight = 48;
    page.paths = [](TAppliStatus& status) {
        return PagePaths{&status.WLDF.BinPath, &status.WLDF.BmpPath, &status.WLDF.PalPath};
    };
    page.importPrefix = [](const common::Bitmap&) { return std::string("32x48 "); };
    page.imagePlacement = [](const common::Bitmap&, bool adjustAspect) {
        return AspectPlacement(96, 24, adjustAspect);
    };
    // The face sheets' layout and palette rules (drawEntry, storeEntry, paletteFileOffset,
    // setPaletteChoices) come with the page's own offsets.
    return page;
}

}  // namespace editor
