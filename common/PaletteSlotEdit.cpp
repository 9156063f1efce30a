/*
 * Edits one palette slot's 16-bit word through PaletteWord's split, join and hex helpers, leaving
 * the palette it was given untouched. Preview and DuplicateWarning both read the edited word
 * against that original palette.
 */
#include "common/PaletteSlotEdit.h"

#include <algorithm>

namespace common {

// slot_ is declared after palette_ and before word_, so the clamped slot is already set when word_
// reads its first value.
PaletteSlotEdit::PaletteSlotEdit(const ConsolePalette& palette, int slot)
    : palette_(palette),
      slot_(std::clamp(slot, 0, static_cast<int>(palette.size()) - 1)),
      word_(palette[static_cast<std::size_t>(slot_)]) {}

void PaletteSlotEdit::SetRgb(int red, int green, int blue) {
    // The current STP bit is kept, so changing the colour never changes it.
    word_ = JoinConsoleWord({red, green, blue, Rgb().stp});
}

void PaletteSlotEdit::SetStp(bool stp) {
    ConsoleRgb rgb = Rgb();
    rgb.stp = stp;
    word_ = JoinConsoleWord(rgb);
}

bool PaletteSlotEdit::SetHex(std::string_view text) {
    const auto word = ParseConsoleWordHex(text);
    if (!word) {
        return false;
    }
    word_ = *word;
    return true;
}

ConsolePalette PaletteSlotEdit::Preview() const {
    ConsolePalette preview = palette_;
    preview[static_cast<std::size_t>(slot_)] = word_;
    return preview;
}

std::string PaletteSlotEdit::DuplicateWarning() const {
    // Compared with the original palette and without the STP bit; matching slots 3 and 7 give the
    // list "3, 7".
    const auto slots = SlotsOfSameColor(palette_, slot_, word_);
    if (slots.empty()) {
        return {};
    }
    std::string list;
    for (const int slot : slots) {
        list += (list.empty() ? "" : ", ") + std::to_string(slot);
    }
    return "この色はスロット " + list +
           " と同じです。ゲームではインデックスで区別されますが、ペイントソフトでは見分けられ"
           "ません。";
}

}  // namespace common
