#include "editor/core/EvtfPage.h"

#include "editor/core/EntryImage.h"

namespace editor {

namespace {

// Eight blocks of eight faces: their images, their palettes, then 1792 bytes the editor leaves
// as they are.
constexpr std::int32_t kBlockBytes = 8192;
constexpr int kFacesPerBlock = 8;
constexpr std::int32_t kFaceBytes = 768;
constexpr std::int32_t kBlockPalettes = kFacesPerBlock * kFaceBytes;
constexpr int kFaceStride = 16;

bool IsEvtfEntry(int entry) {
    return entry >= 0 && entry < kEvtfEntries;
}

}  // namespace

std::int32_t EvtfEntryImage(int entry) {
    if (!IsEvtfEntry(entry)) {
        return 0;
    }
    return (entry / kFacesPerBlock) * kBlockBytes + (entry % kFacesPerBlock) * kFaceBytes;
}

std::int32_t EvtfEntryPalette(int entry) {
    if (!IsEvtfEntry(entry)) {
        return kBlockPalettes;
    }
    return (entry / kFacesPerBlock) * kBlockBytes + kBlockPalettes +
           (entry % kFacesPerBlock) * kPaletteBytes;
}

namespace {

// Each face has one palette, and it travels inside the bitmap file.
EntryGeometry EvtfEntryGeometry(int entry, int) {
    const std::int32_t colors = EvtfEntryPalette(entry);
    return {EvtfEntryImage(entry), kFaceStride, 32, 48, 4, colors, colors};
}

}  // namespace

PageDescription EvtfPageDescription() {
    PageDescription page;
    page.kind = kEvtfPage;
    page.facts = *FactsOf(kEvtfPage);
    page.bitmapWidth = 32;
    page.bitmapHeight = 48;
    page.paths = [](TAppliStatus& status) {
        return PagePaths{&status.EVTF.BinPath, &status.EVTF.BmpPath, nullptr};
    };
    page.entryGeometry = EvtfEntryGeometry;
    DrawAndImportAtGeometry(page);
    page.importPrefix = [](const common::Bitmap&) { return std::string("32x48 "); };
    return page;
}

}  // namespace editor
