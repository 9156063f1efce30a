#include "editor/core/EvtfPage.h"

#include "editor/core/EntryImage.h"

namespace editor {

PageDescription EvtfPageDescription() {
    PageDescription page;
    page.kind = kEvtfPage;
    page.facts = *FactsOf(kEvtfPage);
    page.bitmapWidth = 32;
    page.bitmapHeight = 48;
    page.paths = [](TAppliStatus& status) {
        return PagePaths{&status.EVTF.BinPath, &status.EVTF.BmpPath, nullptr};
    };
    page.importPrefix = [](const common::Bitmap&) { return std::string("32x48 "); };
    page.imagePlacement = [](const common::Bitmap&, bool adjustAspect) {
        return AspectPlacement(96, 24, adjustAspect);
    };
    // The blocks' layout (drawEntry, storeEntry) comes with the page's own offsets.
    return page;
}

}  // namespace editor
