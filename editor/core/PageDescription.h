#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/Bitmap.h"
#include "common/BufferTransaction.h"
#include "common/IndexedImport.h"
#include "editor/core/AppliStatus.h"
#include "editor/core/EntryGeometry.h"
#include "editor/core/PageKind.h"

namespace editor {

class Page;

// A page's path fields inside TAppliStatus; `pal` is null on pages without palette files.
struct PagePaths {
    std::string* bin = nullptr;
    std::string* bmp = nullptr;
    std::string* pal = nullptr;
};

// The palette radio group: which buttons may be chosen and which one is.
struct PaletteGroup {
    static constexpr int kMaxItems = 4;
    int itemCount = 0;
    std::array<bool, kMaxItems> itemEnabled{true, true, true, true};
    int selected = 0;
    bool enabled = false;
};

// The game file held whole in memory; its size is the page's file size.
using GameBuffer = std::vector<std::uint8_t>;

// Everything one page does differently from the others. The common behaviour (reset, entry
// list, open, save, save as, export, import, palette files, page state) lives in Page and asks
// these for the particulars.
struct PageDescription {
    PageKind kind = kUnitPage;
    PageFacts facts{};

    // The captions of the palette radio group's buttons; empty on pages without one.
    std::vector<std::string> paletteItems;
    // Every successful open starts at the first palette choice (WLDFACE); otherwise the open
    // keeps the selection and the palette rules correct it.
    bool firstPaletteOnOpen = false;
    // The working bitmap's size when the window is created; 0 x 0 when each entry sizes it.
    int bitmapWidth = 0;
    int bitmapHeight = 0;

    std::function<PagePaths(TAppliStatus&)> paths;

    // Draws entry N under palette choice P into the working bitmap, sizing it when the entry
    // asks for another size.
    std::function<void(const GameBuffer&, int entry, int palette, common::Bitmap& working)>
        drawEntry;
    // Brings a picture the import has accepted (16 colours, at least the entry's size) into entry
    // N, palette choice P: its pixels and, on pages that keep colours, the palette the import
    // addresses, by the import rules of ImportIndexedPicture. Nothing else of the buffer changes.
    // It names every range it writes to the transaction, which makes the import one step.
    std::function<void(const common::Bitmap& picture, common::BufferTransaction& buffer, int entry,
                       int palette, common::StpRule stp)>
        importEntry;
    // The byte offset of the palette that palette files load into and save from, -1 for none
    // (a load then changes no palette); pages without palette files leave this empty.
    std::function<std::int32_t(int entry, int palette)> paletteFileOffset;
    // Enables the buttons entry N allows and corrects the selection; false for an entry outside
    // the page (the page then shows "ERROR" and leaves the group as it was).
    std::function<bool(int entry, PaletteGroup&)> setPaletteChoices;
    // The size prefix of the import filter ("32x48 "), from the working bitmap as last drawn.
    std::function<std::string(const common::Bitmap& working)> importPrefix;
    // Where entry N lies under palette choice P: the image drawEntry shows and the palette it
    // shows it with.
    std::function<EntryGeometry(int entry, int palette)> entryGeometry;
    // Extra steps at the start of the page's reset (the FONT page's palette and offsets).
    std::function<void(Page&)> onReset;

    // The page's own File-menu commands after Save As (the FONT page's transfers), in menu
    // order, run by number; enabled with Save while `runCommand` is set.
    std::vector<std::string> commandCaptions;
    std::function<void(Page&, int command)> runCommand;
};

}  // namespace editor
