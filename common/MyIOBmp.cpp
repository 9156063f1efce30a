/*
 * Loads and saves palette files in one of two record formats chosen by formatIndex, converting
 * between the file's bytes and the caller's 16-bit colour words through the GameBmp helpers. Reads
 * and writes go through MyIO, which shows the file messages; only the format messages are shown
 * here.
 */
#include "common/MyIOBmp.h"

#include <algorithm>
#include <vector>

#include "common/GameBmp.h"
#include "common/MyIO.h"
#include "common/Paths.h"

namespace common {

namespace {

bool IsPaletteCount(int count) {
    return count == 16 || count == 256;
}

bool IsRiff(int formatIndex) {
    return formatIndex == kRiffPaletteFormat;
}

int RecordSize(int formatIndex, int count) {
    // RIFF records grow with the colour count, while the EDGE record has one fixed size whatever
    // the count.
    return IsRiff(formatIndex) ? RiffPalSize(count) : kEdgePalSize;
}

int RecordToPalette(int formatIndex, int count, const std::vector<std::uint8_t>& record,
                    std::uint16_t* palette) {
    return IsRiff(formatIndex) ? RiffPalToPalette(count, record, palette)
                               : EdgePalToPalette(count, record, palette);
}

}  // namespace

int LoadPaletteFile(UserInteraction& ui, const std::string& path, int formatIndex, int count,
                    std::uint16_t* palette) {
    if (!IsPaletteCount(count)) {
        return -10;
    }
    // The record size is also the required file size, so ReadFileExact rejects a file of any other
    // length and shows its own message.
    const int size = RecordSize(formatIndex, count);
    std::vector<std::uint8_t> record(static_cast<std::size_t>(size));
    if (ReadFileExact(ui, path, record.data(), size) < 0) {
        return -2;
    }
    // Converted aside first: the caller's palette changes only when the file is accepted.
    std::vector<std::uint16_t> loaded(static_cast<std::size_t>(count));
    // Only the converters' -3 means too few colours (-4); any other non-zero result counts as not
    // a palette file (-3).
    switch (RecordToPalette(formatIndex, count, record, loaded.data())) {
        case 0:
            break;
        case -3:
            ShowMessageBox(ui, FileNameOf(path) + " のパレット数が足りません。", kError);
            return -4;
        default:
            ShowMessageBox(ui, FileNameOf(path) + " はパレットファイルではありません。", kError);
            return -3;
    }
    std::copy(loaded.begin(), loaded.end(), palette);
    return 0;
}

int SavePaletteFile(UserInteraction& ui, const std::string& path, int formatIndex, int count,
                    const std::uint16_t* palette) {
    if (!IsPaletteCount(count)) {
        return -10;
    }
    const int size = RecordSize(formatIndex, count);
    std::vector<std::uint8_t> record(static_cast<std::size_t>(size));
    // Both converters fill a record already sized for the chosen format and count.
    if (IsRiff(formatIndex)) {
        PaletteToRiffPal(count, palette, record);
    } else {
        PaletteToEdgePal(count, palette, record);
    }
    // The save dialog has already asked about replacing an existing file.
    return SaveFileWithPrompt(ui, kWriteSilently, path, record.data(), size) < 0 ? -1 : 0;
}

}  // namespace common
