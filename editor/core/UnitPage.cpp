/*
 * Describes the UNIT page: where each of the 82 entries' pixels and palettes sit in the game file,
 * which palette choices each entry offers, and a PageDescription that wires these into the shared
 * drawing and import code. Entries 0-61 have one palette, 62-81 have three, and entry 76 also has
 * a fourth.
 */
#include "editor/core/UnitPage.h"

#include "editor/core/EntryImage.h"

namespace editor {

namespace {

// The sheet is 256 pixels wide, two pixels to a byte.
constexpr int kSheetStride = 128;

// The entry numbers where the layout changes: size, palette count, and the one entry with a fourth
// palette.
constexpr int kFirstLargeEntry = 68;
constexpr int kFirstThreePaletteEntry = 62;
constexpr int kFourPaletteEntry = 76;

// Offsets of the one-palette table, the three-palette table and the lone fourth palette.
constexpr std::int32_t kSinglePalettes = 61440;
constexpr std::int32_t kTriplePalettes = 63424;
constexpr std::int32_t kFourthPalette = 65344;

constexpr int kPaletteS = 3;

bool IsUnitEntry(int entry) {
    return entry >= 0 && entry < kUnitEntries;
}

}  // namespace

bool IsLargeUnitEntry(int entry) {
    return entry >= kFirstLargeEntry && entry < kUnitEntries;
}

std::int32_t UnitEntryImage(int entry) {
    if (!IsUnitEntry(entry)) {
        return 0;
    }
    if (!IsLargeUnitEntry(entry)) {
        // Six rows of ten small entries, then 2048 unused bytes, then the seventh row.
        return (entry / 60) * 2048 + (entry / 10) * 5120 + (entry % 10) * 12;
    }
    const int k = entry - kFirstLargeEntry;
    // Large entries start at 37888, five to a 6144-byte band (48 lines of 128), 24 bytes apart;
    // e.g. entry 75 (k = 7) gives 37888 + 6144 + 48 = 44080.
    return 37888 + (k / 5) * 6144 + (k % 5) * 24;
}

std::int32_t UnitEntryPalette(int entry, int palette) {
    if (!IsUnitEntry(entry)) {
        return kSinglePalettes;
    }
    if (entry < kFirstThreePaletteEntry) {
        return kSinglePalettes + entry * kPaletteBytes;
    }
    // Entry 76's choice S is stored apart, at kFourthPalette.
    if (entry == kFourPaletteEntry && palette == kPaletteS) {
        return kFourthPalette;
    }
    // From entry 62 on, each entry has three consecutive palettes; e.g. entry 63, choice 2 gives
    // 63424 + 3·kPaletteBytes + 2·kPaletteBytes.
    return kTriplePalettes + (entry - kFirstThreePaletteEntry) * 3 * kPaletteBytes +
           palette * kPaletteBytes;
}

bool SetUnitPaletteChoices(int entry, PaletteGroup& group) {
    if (!IsUnitEntry(entry)) {
        return false;
    }
    if (entry < kFirstThreePaletteEntry) {
        // One-palette entries force choice 0 and enable only the first button.
        group.selected = 0;
        group.itemEnabled = {true, false, false, false};
    } else if (entry != kFourPaletteEntry) {
        // Only entry 76 offers S, so on other three-palette entries a selection of S moves back to
        // 0; entry 76 keeps whatever was selected.
        if (group.selected == kPaletteS) {
            group.selected = 0;
        }
        group.itemEnabled = {true, true, true, false};
    } else {
        group.itemEnabled = {true, true, true, true};
    }
    return true;
}

namespace {

EntryGeometry UnitEntryGeometry(int entry, int palette) {
    const bool large = IsLargeUnitEntry(entry);
    const std::int32_t colors = UnitEntryPalette(entry, palette);
    // The same palette offset is passed for showing and for palette files, so UNIT entries use one
    // slot for both.
    return {
        UnitEntryImage(entry), kSheetStride, large ? 48 : 24, large ? 48 : 40, 4, colors, colors};
}

}  // namespace

PageDescription UnitPageDescription() {
    PageDescription page;
    page.kind = kUnitPage;
    page.facts = *FactsOf(kUnitPage);
    page.paletteItems = {"パレット1", "パレット2", "パレット3", "パレットS"};
    page.paths = [](TAppliStatus& status) {
        return PagePaths{&status.UNIT.BinPath, &status.UNIT.BmpPath, &status.UNIT.PalPath};
    };
    page.entryGeometry = UnitEntryGeometry;
    DrawAndImportAtGeometry(page);
    page.paletteFileOffset = UnitEntryPalette;
    page.setPaletteChoices = SetUnitPaletteChoices;
    page.importPrefix = SizePrefix;
    return page;
}

}  // namespace editor
