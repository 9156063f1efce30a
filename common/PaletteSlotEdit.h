#pragma once

// The palette dialog's state for one slot, without the dialog: its sliders, spin boxes, STP check
// box and hex field all set the one word kept here, and the dialog shows what this says. The
// palette comes in whole so that the zoom window can preview the new colour and the dialog can
// say when it repeats another slot's.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/IndexedImport.h"
#include "common/PaletteWord.h"

namespace common {

class PaletteSlotEdit {
public:
    // `slot` is clamped to 0-15.
    PaletteSlotEdit(const ConsolePalette& palette, int slot);

    int Slot() const { return slot_; }
    std::uint16_t OldWord() const { return palette_[static_cast<std::size_t>(slot_)]; }
    std::uint16_t Word() const { return word_; }
    ConsoleRgb Rgb() const { return SplitConsoleWord(word_); }
    bool Changed() const { return word_ != OldWord(); }

    // Components outside 0-31 are clamped.
    void SetRgb(int red, int green, int blue);
    void SetStp(bool stp);
    // False, and the word stays, for text that is no 16-bit hex word.
    bool SetHex(std::string_view text);

    // The palette with the new word in its slot, for the live preview.
    ConsolePalette Preview() const;
    // Empty, or the sentence saying which other slots now show the same colour.
    std::string DuplicateWarning() const;

private:
    ConsolePalette palette_;
    int slot_;
    std::uint16_t word_;
};

}  // namespace common
