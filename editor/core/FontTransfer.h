#pragma once

#include <cstdint>
#include <string>

#include "common/BattleBinLayout.h"
#include "common/OverwriteGuard.h"
#include "common/UserInteraction.h"
#include "editor/core/AppliStatus.h"
#include "editor/core/PageDescription.h"

// Writing the font held by the editor (all of FONT.BIN, 2200 glyphs of 35 bytes) straight into
// the game executables that keep a copy of it: once in WORLD.BIN and once in BATTLE.BIN (PS1),
// twice in BOOT.BIN (PSP). Only the font's ranges change; the target keeps its length and every
// other byte.

namespace editor {

constexpr std::int32_t kFontBytes = 77000;

enum class FontTarget { kWorldBin, kBattleBin, kBootBin };

// The exact sizes the targets must have.
constexpr std::int32_t kWorldBinSize = 946848;
constexpr std::int32_t kBattleBinSize = common::kBattleBinSize;
constexpr std::int32_t kBootBinSize = 3660260;

// Where the font lies inside the targets (byte offsets).
struct FontOffsets {
    std::int32_t worldBin = 0;
    std::int32_t battleBin = 0;
    std::int32_t bootBin1 = 0;
    std::int32_t bootBin2 = 0;
    friend bool operator==(const FontOffsets&, const FontOffsets&) = default;
};

// The offsets of the game as shipped.
inline constexpr FontOffsets kBuiltInFontOffsets{379624, 945356, 2591760, 3007284};

// Results of a transfer, as the FONT page's actions see them.
enum FontTransferResult : int {
    kFontWritten = 0,
    kFontDeclined = 1,            // the user answered No: nothing written
    kFontCancelled = -1,          // the user answered Cancel: nothing written
    kFontWrongSize = -2,          // the target is not of its expected size: nothing written
    kFontWriteFailed = -3,        // the target could not be read or replaced; it is as it was
    kFontSecondWriteFailed = -4,  // kept for the range of codes; never given, since BOOT.BIN's
                                  // two places are written in one replacement of the file
};

// An offset that is negative or leaves no room for the whole font before the end of its target
// is replaced by the built-in one. Nothing is shown.
FontOffsets ValidateFontOffsets(const FontOffsets& offsets);
// The same on the FONT page's record (WorldBinAddr, BattleBinAddr, BootBin1Addr, BootBin2Addr).
void ValidateFontOffsets(TFONTVal& font);
FontOffsets FontOffsetsOf(const TFONTVal& font);

// "WORLD.BIN", "BATTLE.BIN", "BOOT.BIN".
const char* FontTargetName(FontTarget target);
std::int32_t FontTargetSize(FontTarget target);

// Writes the font (exactly kFontBytes bytes) into the target file at its offsets. A font of
// another size, or an offset that leaves no room for the font in a target of the expected size
// (pass the offsets through ValidateFontOffsets first), is an internal error thrown as
// common::GeneralError before anything is asked or written. The target must have its expected
// size, else an error box names the target kind. With `askFirst` the user confirms the write
// (Yes/No/Cancel); without it the write goes ahead. The whole file is read, the font placed at
// every offset of the target in memory, and the file replaced in one step that keeps its
// read-only, hidden and system attributes, so a failure leaves it as it was. With `backups`
// the old target is kept as NAME.bak first, once per run. Failures show their message. Answers
// a FontTransferResult.
int TransferFont(common::UserInteraction& ui, const GameBuffer& font, FontTarget target,
                 const std::string& targetPath, const FontOffsets& offsets, bool askFirst,
                 common::BackupKeeper* backups = nullptr);

// The offsets the target receives the font at, for the user: "0x5CAE8", or two of them.
std::string FontPlacesText(FontTarget target, const FontOffsets& offsets);

}  // namespace editor
