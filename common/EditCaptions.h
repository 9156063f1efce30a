#pragma once

#include <string>

namespace common {

class EditHistory;

// The names of the steps both programs record, followed by the entry's label or the block's
// number: "画像の読み込み 46".
inline constexpr char kImageImportStep[] = "画像の読み込み";
inline constexpr char kPaletteLoadStep[] = "パレットの読み込み";
inline constexpr char kPencilStep[] = "鉛筆";
inline constexpr char kFillStep[] = "塗りつぶし";
inline constexpr char kReplaceStep[] = "この色を置き換え";
inline constexpr char kPaletteColorStep[] = "パレットの色";
inline constexpr char kPasteStep[] = "貼り付け";

std::string StepName(const char* action, const std::string& where);

// The Edit menu's items: "元に戻す(&U)" while there is nothing to undo, else the next step's
// name after the action ("元に戻す: 画像の読み込み 46"); the same for "やり直し(&R)".
std::string UndoCaption(const EditHistory& history);
std::string RedoCaption(const EditHistory& history);

}  // namespace common
