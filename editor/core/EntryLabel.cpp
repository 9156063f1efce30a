/*
 * Formats entry labels as fixed-width upper-case hexadecimal and maps FONT entry indices to their
 * character codes.
 */
#include "editor/core/EntryLabel.h"

#include "editor/core/PageKind.h"

namespace editor {

namespace {

std::string Hex(int value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(digits), '0');
    auto bits = static_cast<unsigned>(value);
    for (int i = digits - 1; i >= 0; --i) {
        // Only the lowest `digits` nibbles are kept; higher bits of the value are dropped.
        text[static_cast<std::size_t>(i)] = kDigits[bits & 0xF];
        bits >>= 4;
    }
    return text;
}

constexpr int kFontRow = 208;

}  // namespace

int FontCharacterCode(int index) {
    const int low = index % kFontRow;
    // Index 207 gives 0xCF; 208 gives 209 * 256 + 0 = 0xD100; 417 gives 210 * 256 + 1 = 0xD201.
    return index < kFontRow ? low : ((index / kFontRow) + kFontRow) * 256 + low;
}

std::string EntryLabel(int index, int kind) {
    switch (kind) {
        case kEvtfPage:
            // Entry 10 is block 1, place 3: "01-03".
            return Hex(index / 8, 2) + "-" + Hex(index % 8 + 1, 2);
        case kFontPage:
            return Hex(FontCharacterCode(index), 4);
        default:
            return Hex(index, 2);
    }
}

}  // namespace editor
