#include "editor/core/WldfPage.h"

#include "editor/core/EntryImage.h"

namespace editor {

namespace {

// A sheet of 40 faces: a 256 x 240 image, then 40 own palettes, then six groups of four
// additional palettes.
constexpr std::int32_t kSheetBytes = 32768;
constexpr int kSheetStride = 128;
constexpr int kFacesPerSheet = 40;
constexpr std::int32_t kOwnPalettes = 30720;
constexpr std::int32_t kExtraGroups = kOwnPalettes + kFacesPerSheet * kPaletteBytes;
constexpr int kGroupsPerSheet = 6;
constexpr std::int32_t kGroupBytes = 4 * kPaletteBytes;

constexpr int kFirstExtraEntry = 63;
constexpr int kLastExtraEntry = 82;

bool IsWldfEntry(int entry) {
    return entry >= 0 && entry < kWldfEntries;
}

}  // namespace

std::int32_t WldfEntryImage(int entry) {
    if (!IsWldfEntry(entry)) {
        return 0;
    }
    // Each sheet holds five bands of eight faces, 48 rows of 128 bytes each.
    return (entry / kFacesPerSheet) * 2048 + (entry / 8) * 6144 + (entry % 8) * 16;
}

bool HasWldfExtraPalettes(int entry) {
    return entry >= kFirstExtraEntry && entry <= kLastExtraEntry;
}

std::int32_t WldfEntryPalette(int entry, int palette, bool extra) {
    if (!IsWldfEntry(entry)) {
        return kOwnPalettes;
    }
    if (extra && HasWldfExtraPalettes(entry)) {
        // The groups follow one another across the sheets: six in each, from sheet 0 on.
        const int j = entry - kFirstExtraEntry;
        return (j / kGroupsPerSheet) * kSheetBytes + kExtraGroups +
               (j % kGroupsPerSheet) * kGroupBytes + palette * kPaletteBytes;
    }
    return (entry / kFacesPerSheet) * kSheetBytes + kOwnPalettes +
           (entry % kFacesPerSheet) * kPaletteBytes;
}

bool WldfUsesExtraPalette(int entry, int palette) {
    return HasWldfExtraPalettes(entry) && palette != 0;
}

std::int32_t WldfFilePalette(int entry, int palette) {
    if (palette == 0) {
        return WldfEntryPalette(entry, 0, false);
    }
    if (WldfUsesExtraPalette(entry, palette)) {
        return WldfEntryPalette(entry, palette, true);
    }
    return -1;
}

bool SetWldfPaletteChoices(int entry, PaletteGroup& group) {
    if (!IsWldfEntry(entry)) {
        return false;
    }
    if (HasWldfExtraPalettes(entry)) {
        group.itemEnabled = {true, true, true, false};
    } else {
        group.selected = 0;
        group.itemEnabled = {true, false, false, false};
    }
    return true;
}

namespace {

// Showing takes the additional slot for every choice on entries 63-82, "パレット1" included,
// while import and palette files keep "パレット1" for the own palette.
EntryGeometry WldfEntryGeometry(int entry, int palette) {
    return {WldfEntryImage(entry),
            kSheetStride,
            32,
            48,
            4,
            WldfEntryPalette(entry, palette, HasWldfExtraPalettes(entry)),
            WldfFilePalette(entry, palette)};
}

}  // namespace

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
    page.entryGeometry = WldfEntryGeometry;
    DrawAndImportAtGeometry(page);
    page.paletteFileOffset = WldfFilePalette;
    page.setPaletteChoices = SetWldfPaletteChoices;
    page.importPrefix = [](const common::Bitmap&) { return std::string("32x48 "); };
    return page;
}

}  // namespace editor
