/*
 * Packs and unpacks the console's 16-bit colour word: red in bits 0-4, green in 5-9, blue in 10-14
 * and the STP flag in bit 15. It also turns the word into and out of four hex digits.
 * SlotsOfSameColor and WritesForPaletteWord apply the word to a palette and to a game file's
 * bytes; WritesForPaletteWord yields only the byte changes a new word needs.
 */
#include "common/PaletteWord.h"

#include <algorithm>
#include <cctype>

#include "common/GeneralError.h"

namespace common {

namespace {

constexpr int kGreenShift = 5;
constexpr int kBlueShift = 10;
constexpr std::uint16_t kStpBit = 0x8000;
constexpr std::uint16_t kColorBits = 0x7FFF;
constexpr int kSlotBytes = 2;
constexpr int kHexDigits = 4;

// kMaxComponent serves as a five-bit mask (31, from the 0-31 range), so each shift picks out one
// component.
int Component(std::uint16_t word, int shift) {
    return (word >> shift) & kMaxComponent;
}

int Clamped(int component) {
    return std::clamp(component, 0, kMaxComponent);
}

int HexValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    // The character goes through unsigned char before tolower, as that function requires for bytes
    // above 127.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(digit)));
    if (lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return -1;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

ConsoleRgb SplitConsoleWord(std::uint16_t word) {
    return {Component(word, 0), Component(word, kGreenShift), Component(word, kBlueShift),
            (word & kStpBit) != 0};
}

std::uint16_t JoinConsoleWord(const ConsoleRgb& rgb) {
    // Components are clamped before shifting, so a red of 40 becomes 31 instead of spilling into
    // green; {0, 0, 31, true} gives 0x7C00 | 0x8000 = 0xFC00.
    return static_cast<std::uint16_t>(Clamped(rgb.red) | Clamped(rgb.green) << kGreenShift |
                                      Clamped(rgb.blue) << kBlueShift | (rgb.stp ? kStpBit : 0));
}

std::string ConsoleWordHex(std::uint16_t word) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(kHexDigits, '0');
    // Digits are filled from the right, four bits at a time, so 0x1F comes out as "001F", with
    // leading zeros and capital letters.
    for (int i = kHexDigits - 1; i >= 0; --i, word = static_cast<std::uint16_t>(word >> 4)) {
        text[static_cast<std::size_t>(i)] = kDigits[word & 0x0F];
    }
    return text;
}

std::optional<std::uint16_t> ParseConsoleWordHex(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    // One to four digits are accepted after spaces and tabs are trimmed: "1f" gives 0x001F, while
    // "0x1F" and "12345" are refused.
    if (text.empty() || text.size() > kHexDigits) {
        return std::nullopt;
    }
    int word = 0;
    for (const char digit : text) {
        const int value = HexValue(digit);
        if (value < 0) {
            return std::nullopt;
        }
        word = word << 4 | value;
    }
    return static_cast<std::uint16_t>(word);
}

std::vector<int> SlotsOfSameColor(const ConsolePalette& palette, int slot, std::uint16_t word) {
    std::vector<int> slots;
    for (int other = 0; other < static_cast<int>(palette.size()); ++other) {
        // Only the 15 colour bits are compared, so 0x801F matches 0x001F.
        if (other != slot &&
            (palette[static_cast<std::size_t>(other)] & kColorBits) == (word & kColorBits)) {
            slots.push_back(other);
        }
    }
    return slots;
}

ByteWrites WritesForPaletteWord(std::span<const std::uint8_t> file, std::int64_t paletteOffset,
                                int slot, std::uint16_t word) {
    // Each slot takes two bytes, low byte first: offset 0x100, slot 2 and word 0xFC00 give 0x00 at
    // 0x104 and 0xFC at 0x105.
    const std::int64_t at = paletteOffset + std::int64_t{slot} * kSlotBytes;
    // A slot outside the palette, or one that reaches past the file's end, throws GeneralError
    // instead of returning writes.
    if (paletteOffset < 0 || slot < 0 || slot >= static_cast<int>(ConsolePalette{}.size()) ||
        at + kSlotBytes > static_cast<std::int64_t>(file.size())) {
        throw GeneralError("internal error: a palette slot lies outside the game file (offset " +
                           std::to_string(paletteOffset) + ")");
    }
    ByteWrites writes;
    const std::uint8_t bytes[kSlotBytes] = {static_cast<std::uint8_t>(word),
                                            static_cast<std::uint8_t>(word >> 8)};
    for (int i = 0; i < kSlotBytes; ++i) {
        // Bytes that already hold the new value are left out, so an unchanged word yields no
        // writes.
        if (file[static_cast<std::size_t>(at + i)] != bytes[i]) {
            writes.push_back({at + i, bytes[i]});
        }
    }
    return writes;
}

}  // namespace common
