#pragma once

// One slot of a 16-colour console palette as the palette dialog edits it: red, green and blue
// at the console's precision (0-31 each), the STP bit, and the 16-bit word the game file holds.
// Pure: no files, no messages.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/IndexedImport.h"
#include "common/IndexedPixels.h"

namespace common {

constexpr int kMaxComponent = 31;

struct ConsoleRgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool stp = false;
    friend bool operator==(const ConsoleRgb&, const ConsoleRgb&) = default;
};

// Red in bits 0-4, green 5-9, blue 10-14, STP in bit 15.
ConsoleRgb SplitConsoleWord(std::uint16_t word);
// Components outside 0-31 are clamped.
std::uint16_t JoinConsoleWord(const ConsoleRgb& rgb);

// "7FFF": four upper-case hex digits.
std::string ConsoleWordHex(std::uint16_t word);
// One to four hex digits, either case, blanks around them allowed; nothing for anything else.
std::optional<std::uint16_t> ParseConsoleWordHex(std::string_view text);

// The other slots that show the colour `word` would give slot `slot` (bit 15 aside: a paint
// program shows transparent 0x0000 and opaque black 0x8000 alike). Their pixels stay apart by
// index in the game, but a picture exported from the entry no longer tells them apart.
std::vector<int> SlotsOfSameColor(const ConsolePalette& palette, int slot, std::uint16_t word);

// The bytes that change when slot `slot` of the palette at `paletteOffset` becomes `word`
// (little-endian, as the game files hold it). Throws GeneralError when the palette lies outside
// the file or the slot is not 0-15.
ByteWrites WritesForPaletteWord(std::span<const std::uint8_t> file, std::int64_t paletteOffset,
                                int slot, std::uint16_t word);

}  // namespace common
