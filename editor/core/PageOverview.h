#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Bitmap.h"
#include "editor/core/Page.h"

// What the overview of a page shows besides its pictures: which palette choice each thumbnail
// is drawn with, which entries differ from the file as opened or saved, which ones a find text
// matches, and which thumbnails are out of date.

namespace editor {

// The palette choice entry N's thumbnail is drawn with: the page's selected one where the entry
// offers it, otherwise its first.
int ThumbnailPalette(const Page& page, int entry);

// Draws entry N's thumbnail under its palette choice into a 4-bit bitmap of the entry's size.
void DrawThumbnail(const Page& page, int entry, common::Bitmap& thumbnail);

// The console words of the palette the selected entry is drawn with: read from the game file, or
// on a page of fixed colours the colours of the drawn entry. Empty before a file is open.
std::vector<std::uint16_t> ShownPalette(const Page& page);

// True when a byte of the entry (its image, or any palette it offers for showing or for palette
// files) differs from the file as opened or last saved. False before a file is open.
bool EntryChanged(const Page& page, int entry);

// True when the label (with its hint) holds the text, ASCII letters in either case; an empty
// text matches every label.
bool LabelMatches(const std::string& label, const std::string& text);

// Keeps a copy of the bytes each thumbnail was drawn from, so a redraw touches only the entries
// whose bytes or palette choice changed.
class ThumbnailCache {
public:
    // The entries whose thumbnails are missing or out of date, in order; they count as drawn
    // from then on. A page with no file open has none.
    std::vector<int> Stale(const Page& page);
    // Everything must be drawn again (another page, a new file).
    void Forget() { drawnFrom_.clear(); }

private:
    std::vector<std::vector<std::uint8_t>> drawnFrom_;
};

}  // namespace editor
