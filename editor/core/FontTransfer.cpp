/*
 * Writes the held 77000-byte font into WORLD.BIN, BATTLE.BIN or BOOT.BIN at offsets taken from the
 * settings, and keeps those offsets inside their targets. ValidateFontOffsets swaps any offset
 * that does not fit for the built-in one, and FontPlaces lists the places each target takes.
 * TransferFont throws on a wrong font size or offset, then checks the file's size and optionally
 * asks. It then reads the whole file with ReadTarget, copies the font into every place in memory
 * and saves the file once through SaveFileWithPrompt. FontTargetName, FontTargetSize and
 * FontPlacesText feed the messages and the dialog filter.
 */
#include "editor/core/FontTransfer.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/GeneralError.h"
#include "common/MyIO.h"
#include "common/Paths.h"
#include "common/Platform.h"

namespace editor {

namespace {

constexpr char kOtherSize1[] = " は ";
constexpr char kOtherSize2[] = " のファイルサイズと異なります。";
constexpr char kUpdateQuestion[] = " の内容を更新します。続行しますか？";
constexpr char kCannotOpen[] = " を開けません。";
constexpr char kNoMemory[] = "メモリが足りません。";

// An offset is usable when the whole font fits between it and the end of a target of the
// expected size; an area that ends exactly at the end of the file is fine.
bool FontFits(std::int32_t offset, std::int32_t targetSize) {
    // The sum is taken in 64 bits so a large offset cannot overflow; for WORLD.BIN, 946848 - 77000
    // = 869848 is the last offset that fits.
    return offset >= 0 && static_cast<std::int64_t>(offset) + kFontBytes <= targetSize;
}

std::int32_t Validated(std::int32_t offset, std::int32_t targetSize, std::int32_t builtIn) {
    return FontFits(offset, targetSize) ? offset : builtIn;
}

// The places of the target that receive the font: one in the PS1 executables, two in BOOT.BIN.
std::vector<std::int32_t> FontPlaces(FontTarget target, const FontOffsets& offsets) {
    switch (target) {
        case FontTarget::kWorldBin:
            return {offsets.worldBin};
        case FontTarget::kBattleBin:
            return {offsets.battleBin};
        case FontTarget::kBootBin:
            return {offsets.bootBin1, offsets.bootBin2};
    }
    // Reached only for a value outside the enumeration: no places.
    return {};
}

// The whole target, which must still have `size` bytes; nothing when it cannot be read (the
// message has been shown).
std::unique_ptr<std::uint8_t[]> ReadTarget(common::UserInteraction& ui, const std::string& path,
                                           std::int32_t size) {
    // nothrow new, so a failed allocation shows kNoMemory and returns instead of throwing.
    std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow)
                                              std::uint8_t[static_cast<std::size_t>(size)]);
    if (!bytes) {
        ui.ShowMessageBox(kNoMemory, common::kError);
        return nullptr;
    }
    common::os::File file;
    // A size other than expected counts as unreadable too, since the file may have changed after
    // TransferFont checked it by name.
    if (!file.Open(common::ToFsPath(path), common::os::OpenMode::kRead) || file.Size() != size ||
        file.Read(bytes.get(), size) != size) {
        file.Close();
        ui.ShowMessageBox(common::FileNameOf(path) + kCannotOpen, common::kError);
        return nullptr;
    }
    file.Close();
    return bytes;
}

}  // namespace

FontOffsets ValidateFontOffsets(const FontOffsets& offsets) {
    // Each offset is checked against its own target's size; BOOT.BIN's two are both checked
    // against kBootBinSize.
    const FontOffsets& builtIn = kBuiltInFontOffsets;
    return {Validated(offsets.worldBin, kWorldBinSize, builtIn.worldBin),
            Validated(offsets.battleBin, kBattleBinSize, builtIn.battleBin),
            Validated(offsets.bootBin1, kBootBinSize, builtIn.bootBin1),
            Validated(offsets.bootBin2, kBootBinSize, builtIn.bootBin2)};
}

// The validated offsets are written back, so the question in RunFontTransfer and later transfers
// both use them.
void ValidateFontOffsets(TFONTVal& font) {
    const FontOffsets valid = ValidateFontOffsets(FontOffsetsOf(font));
    font.WorldBinAddr = valid.worldBin;
    font.BattleBinAddr = valid.battleBin;
    font.BootBin1Addr = valid.bootBin1;
    font.BootBin2Addr = valid.bootBin2;
}

FontOffsets FontOffsetsOf(const TFONTVal& font) {
    return {font.WorldBinAddr, font.BattleBinAddr, font.BootBin1Addr, font.BootBin2Addr};
}

const char* FontTargetName(FontTarget target) {
    switch (target) {
        case FontTarget::kWorldBin:
            return "WORLD.BIN";
        case FontTarget::kBattleBin:
            return "BATTLE.BIN";
        case FontTarget::kBootBin:
            return "BOOT.BIN";
    }
    // Empty for a value outside the enumeration.
    return "";
}

std::int32_t FontTargetSize(FontTarget target) {
    switch (target) {
        case FontTarget::kWorldBin:
            return kWorldBinSize;
        case FontTarget::kBattleBin:
            return kBattleBinSize;
        case FontTarget::kBootBin:
            return kBootBinSize;
    }
    return 0;
}

std::string FontPlacesText(FontTarget target, const FontOffsets& offsets) {
    std::string text;
    for (const std::int32_t offset : FontPlaces(target, offsets)) {
        char hex[16];
        // Printed as unsigned hex: 379624 becomes "0x5CAE8", and BOOT.BIN's built-in pair reads
        // "0x278C10, 0x2DE334".
        std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(offset));
        text += (text.empty() ? "" : ", ") + std::string(hex);
    }
    return text;
}

int TransferFont(common::UserInteraction& ui, const GameBuffer& font, FontTarget target,
                 const std::string& targetPath, const FontOffsets& offsets, bool askFirst,
                 common::BackupKeeper* backups) {
    const std::int32_t size = FontTargetSize(target);
    const std::vector<std::int32_t> places = FontPlaces(target, offsets);
    // Both internal checks come before any question, so a mismatch never reaches the user's file.
    if (font.size() != static_cast<std::size_t>(kFontBytes)) {
        throw common::GeneralError("internal error: the font held is " +
                                   std::to_string(font.size()) + " bytes, not " +
                                   std::to_string(kFontBytes));
    }
    // Throws rather than falling back to built-in offsets; callers must validate first.
    for (const std::int32_t offset : places) {
        if (!FontFits(offset, size)) {
            throw common::GeneralError("internal error: the font offset " + std::to_string(offset) +
                                       " leaves no room for the font in " + FontTargetName(target));
        }
    }

    const std::string name = common::FileNameOf(targetPath);
    if (common::FileSizeByName(targetPath) != size) {
        ui.ShowMessageBox(name + kOtherSize1 + FontTargetName(target) + kOtherSize2,
                          common::kError);
        return kFontWrongSize;
    }
    if (askFirst) {
        // Yes goes on, No gives kFontDeclined (1), and any other answer gives kFontCancelled (-1).
        switch (ui.ShowMessageBox(name + kUpdateQuestion, common::kSaveQuestion)) {
            case common::kIdYes:
                break;
            case common::kIdNo:
                return kFontDeclined;
            default:
                return kFontCancelled;
        }
    }

    // Every place is written in the one replacement of the file, so the copies in BOOT.BIN can
    // never disagree, and a failed write leaves the old file whole.
    const auto bytes = ReadTarget(ui, targetPath, size);
    if (!bytes) {
        return kFontWriteFailed;
    }
    for (const std::int32_t offset : places) {
        // FontFits held for each offset above, so each 77000-byte copy stays inside the size-byte
        // buffer.
        std::copy(font.begin(), font.end(), bytes.get() + offset);
    }
    common::OverwriteChecks checks;
    checks.backups = backups;
    // Saved with kWriteSilently, and checks carry only the backup keeper, no known stamp; any
    // result of 0 or more counts as written.
    if (common::SaveFileWithPrompt(ui, common::kWriteSilently, targetPath, bytes.get(), size,
                                   checks) < 0) {
        return kFontWriteFailed;
    }
    return kFontWritten;
}

}  // namespace editor
