#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/UserInteraction.h"

namespace editor {

// The lines of a hint file: UTF-8, or Shift-JIS (CP932) when the bytes are not valid UTF-8, as
// hint files written on Japanese Windows are. Line ends are CR LF, LF or CR; a last line end
// adds no empty line. Nothing when the file does not exist or cannot be read.
std::optional<std::vector<std::string>> ReadHintLines(const std::string& path);
std::vector<std::string> SplitHintText(std::string_view bytes);

// The entry list of a page: each label with " - " and its hint line when there is one; on the
// FONT page with the exchange option on, the hint line comes first.
std::vector<std::string> BuildHintLabels(int kind, int entryCount,
                                         const std::vector<std::string>& lines, bool exchange);

// Fills the entry list of the page of that kind from ExeDir + its hint file. Any other kind
// shows the plain message "E-R-R-O-R" and gives nothing.
std::optional<std::vector<std::string>> LoadHintList(common::UserInteraction& ui, int kind,
                                                     const std::string& exeDir, bool exchange);

}  // namespace editor
