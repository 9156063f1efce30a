/*
 * Works out what a page's overview shows from its buffer and description: each thumbnail's palette
 * choice, the thumbnail itself, the selected entry's colours, which entries differ from the saved
 * buffer, and find-text matching. ThumbnailCache keeps one snapshot per entry: the palette choice,
 * then the bytes that entry's geometry covers. Stale compares each snapshot with the live buffer
 * and refreshes those that no longer match, so callers redraw only those entries. Each byte range
 * a geometry yields is checked against the buffer bounds before it is read, and ranges outside it
 * are skipped.
 */
#include "editor/core/PageOverview.h"

#include <algorithm>
#include <cctype>

#include "common/GameBmp.h"
#include "editor/core/EntryImage.h"

namespace editor {

namespace {

// A page counts as having a file only when its state says so and its description supplies an entry
// geometry, because every function below calls entryGeometry.
bool HasFile(const Page& page) {
    return page.State() != PageState::kNoFile && bool(page.Description().entryGeometry);
}

// A range is readable when its offset and length are not negative and it ends at or before the
// buffer's end; e.g. offset 100, length 32 on a 128-byte buffer ends at 132 and is rejected.
bool InBuffer(const GameBuffer& buffer, const ByteRange& range) {
    return range.offset >= 0 && range.length >= 0 &&
           range.offset + range.length <= static_cast<std::int64_t>(buffer.size());
}

// Whether `drawn` holds the bytes the entry's thumbnail shows now, its palette choice in front
// (so a change of either makes the thumbnail stale); compared in place, nothing is copied.
bool DrawnFromShownBytes(const Page& page, int entry, int palette,
                         const std::vector<std::uint8_t>& drawn) {
    // The snapshot's first byte is the palette choice, so an empty snapshot (never drawn) or one
    // taken under another choice is stale at once.
    if (drawn.empty() || drawn.front() != static_cast<std::uint8_t>(palette)) {
        return false;
    }
    const GameBuffer& buffer = page.Buffer();
    // at starts past the palette byte and walks the snapshot in the order VisitEntryBytes hands
    // out the ranges.
    std::size_t at = 1;
    bool same = true;
    VisitEntryBytes(page.Description().entryGeometry(entry, palette), [&](const ByteRange& range) {
        // CopyShownBytes also skips ranges outside the buffer, so skipping them here keeps both
        // walks aligned.
        if (!same || !InBuffer(buffer, range)) {
            return;
        }
        const auto length = static_cast<std::size_t>(range.length);
        same = at + length <= drawn.size() &&
               std::equal(buffer.begin() + range.offset,
                          buffer.begin() + range.offset + range.length, drawn.begin() + at);
        at += length;
    });
    // at must land exactly on the snapshot's end; a snapshot longer than the ranges now covered
    // counts as stale.
    return same && at == drawn.size();
}

void CopyShownBytes(const Page& page, int entry, int palette, std::vector<std::uint8_t>& drawn) {
    const GameBuffer& buffer = page.Buffer();
    // Replaces the snapshot with the palette byte, then appends each in-bounds range in visit
    // order, which is the layout DrawnFromShownBytes expects.
    drawn.assign(1, static_cast<std::uint8_t>(palette));
    VisitEntryBytes(page.Description().entryGeometry(entry, palette), [&](const ByteRange& range) {
        if (InBuffer(buffer, range)) {
            drawn.insert(drawn.end(), buffer.begin() + range.offset,
                         buffer.begin() + range.offset + range.length);
        }
    });
}

bool RangeDiffers(const GameBuffer& now, const GameBuffer& saved, const ByteRange& range) {
    // A range out of bounds in either buffer is treated as unchanged rather than read.
    if (!InBuffer(now, range) || !InBuffer(saved, range)) {
        return false;
    }
    return !std::equal(now.begin() + range.offset, now.begin() + range.offset + range.length,
                       saved.begin() + range.offset);
}

}  // namespace

int ThumbnailPalette(const Page& page, int entry) {
    const PageDescription& description = page.Description();
    // Pages without palette items or without a choice setter always draw thumbnails with choice 0.
    if (description.paletteItems.empty() || !description.setPaletteChoices) {
        return 0;
    }
    // Works on a copy of the page's palette group, so asking about one entry leaves the page's own
    // selection untouched, even when the setter resets selected (UNIT entries below 62 force 0).
    PaletteGroup group = page.Palettes();
    if (!description.setPaletteChoices(entry, group) ||
        !group.itemEnabled[static_cast<std::size_t>(std::clamp(group.selected, 0, 3))]) {
        return 0;
    }
    return group.selected;
}

void DrawThumbnail(const Page& page, int entry, common::Bitmap& thumbnail) {
    const PageDescription& description = page.Description();
    const int palette = ThumbnailPalette(page, entry);
    // The geometry is taken under the same palette choice the draw uses, so the bitmap is sized
    // for what drawEntry writes.
    const EntryGeometry geometry = description.entryGeometry(entry, palette);
    SizeWorkingBitmap(thumbnail, geometry.width, geometry.height);
    description.drawEntry(page.Buffer(), entry, palette, thumbnail);
}

std::vector<std::uint16_t> ShownPalette(const Page& page) {
    std::vector<std::uint16_t> words;
    const int entry = page.SelectedEntry();
    // No file, no selection, or a selection beyond the entry count gives an empty vector.
    if (!HasFile(page) || entry < 0 || entry >= page.Description().facts.entryCount) {
        return words;
    }
    const EntryGeometry geometry =
        page.Description().entryGeometry(entry, page.Palettes().selected);
    words.resize(kPaletteColors);
    // A non-negative paletteOffset means the colours are read from the game file; otherwise the
    // shown bitmap's colour table is converted, and any colour the bitmap cannot supply stays 0.
    if (geometry.paletteOffset >= 0) {
        ReadBufferPalette(page.Buffer(), geometry.paletteOffset, words.data());
        return words;
    }
    const common::Bitmap& shown = page.Shown();
    for (int i = 0; i < kPaletteColors; ++i) {
        common::RgbQuad color;
        if (shown.GetColorTable(i, 1, &color) == 1) {
            words[static_cast<std::size_t>(i)] =
                common::RgbToConsoleColor(color.red, color.green, color.blue);
        }
    }
    return words;
}

bool EntryChanged(const Page& page, int entry) {
    const GameBuffer& saved = page.SavedBuffer();
    // Buffers of different sizes cannot be compared range by range, so this reports no change.
    if (!HasFile(page) || saved.size() != page.Buffer().size()) {
        return false;
    }
    const PageDescription& description = page.Description();
    // Every palette choice is checked, and at least one even on pages without palette items,
    // because each choice may cover different bytes; the loop stops at the first difference.
    const int choices = std::max<int>(1, static_cast<int>(description.paletteItems.size()));
    bool changed = false;
    const auto differs = [&](const ByteRange& range) {
        changed = changed || RangeDiffers(page.Buffer(), saved, range);
    };
    for (int palette = 0; palette < choices && !changed; ++palette) {
        VisitEntryBytes(description.entryGeometry(entry, palette), differs);
        // The palette-file offset can differ from the one used for showing, so it is checked on
        // its own; a negative offset means that choice has no palette-file bytes.
        if (description.paletteFileOffset) {
            if (const std::int64_t offset = description.paletteFileOffset(entry, palette);
                offset >= 0) {
                differs(ByteRange{offset, kPaletteBytes});
            }
        }
    }
    return changed;
}

bool LabelMatches(const std::string& label, const std::string& text) {
    const auto folded = [](char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    };
    // Each byte is upper-cased through std::toupper before comparing; an empty text makes
    // std::search return label.begin(), which counts as a match.
    return std::search(label.begin(), label.end(), text.begin(), text.end(),
                       [&folded](char a, char b) { return folded(a) == folded(b); }) != label.end();
}

std::vector<int> ThumbnailCache::Stale(const Page& page) {
    std::vector<int> stale;
    if (!HasFile(page)) {
        // Dropping every snapshot makes every thumbnail stale once a file is open again.
        drawnFrom_.clear();
        return stale;
    }
    const int count = page.Description().facts.entryCount;
    // Resizing keeps the snapshots of entries still in range and gives new entries an empty one,
    // which is always stale.
    drawnFrom_.resize(static_cast<std::size_t>(count));
    for (int entry = 0; entry < count; ++entry) {
        const int palette = ThumbnailPalette(page, entry);
        auto& drawn = drawnFrom_[static_cast<std::size_t>(entry)];
        if (!DrawnFromShownBytes(page, entry, palette, drawn)) {
            // The snapshot is refreshed as soon as the entry is reported, so the caller must draw
            // every returned entry, or it will not be reported again until its bytes or choice
            // change.
            CopyShownBytes(page, entry, palette, drawn);
            stale.push_back(entry);
        }
    }
    return stale;
}

}  // namespace editor
