#pragma once

// Fixed texts of the editor that more than one unit shows.

#include <string>

namespace editor {

// The plain message of internal errors that normal use cannot reach.
inline constexpr char kInternalError[] = "E-R-R-O-R";
// The plain message of the palette-choice rules for an entry outside the page.
inline constexpr char kPaletteRuleError[] = "ERROR";

inline constexpr char kNoFileLabel[] = "未選択";

// After the settings file's name: it exists but could not be read at start-up.
inline constexpr char kSettingsUnread[] =
    " を読み込めませんでした。設定は既定値を使い、このファイルには書き戻しません。";

inline constexpr char kBitmapFilter[] = "16色 ビットマップ (*.bmp)|*.bmp";
// Pictures are also exchanged as PNG, offered after the bitmap.
inline constexpr char kPngFilter[] = "16色 PNG (*.png)|*.png";
// The picture dialogs' file types: the bitmap, then PNG, both with the same prefix.
inline std::string PictureFilter(const std::string& prefix = {}) {
    return prefix + kBitmapFilter + "|" + prefix + kPngFilter;
}
inline constexpr char kPictureExtensions[] = ".bmp\n.png";
inline constexpr char kPaletteFilter[] =
    "RIFF標準 16色 パレット (*.pal)|*.pal|EDGE専用 256色 パレット (*.pal)|*.pal";

}  // namespace editor
