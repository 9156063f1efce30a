/*
 * Builds a page's labelled entry list from its hint file in the executable's folder. ReadHintLines
 * reads at most the first megabyte of the file. DecodeHintText drops a UTF-8 byte-order mark and
 * takes the bytes as UTF-8, else as CP932, else keeps ASCII with marks for the rest. SplitHintText
 * cuts the text at line ends, and BuildHintLabels joins each entry's label with its line.
 * LoadHintList ties these together and still gives bare labels when the file cannot be read.
 */
#include "editor/core/HintList.h"

#include <cstdint>

#include "common/FileRead.h"
#include "common/Platform.h"
#include "editor/core/EditorTexts.h"
#include "editor/core/EntryLabel.h"
#include "editor/core/PageKind.h"

namespace editor {

namespace {

// The longest list has 2200 names; a file far larger than that is not a hint file, and only its
// beginning is read.
constexpr std::size_t kMaxHintBytes = 1024 * 1024;

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int follow = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            follow = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            follow = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            follow = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text fails: its last byte, at i + follow, must be
        // inside.
        if (i + static_cast<std::size_t>(follow) >= text.size()) {
            return false;
        }
        for (int k = 1; k <= follow; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below 0x80, and is refused as overlong; ED A0 80 decodes to 0xD800,
        // a surrogate.
        if (code < kSmallest[follow] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return false;
        }
        i += static_cast<std::size_t>(follow) + 1;
    }
    return true;
}

std::string DecodeHintText(std::string_view bytes) {
    // The mark is removed before the check so it never ends up in the first line.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    if (IsValidUtf8(bytes)) {
        return std::string(bytes);
    }
    // CP932 is tried only for text that is not valid UTF-8, so plain ASCII always takes the UTF-8
    // path.
    if (auto decoded = common::os::DecodeCp932(bytes)) {
        return *decoded;
    }
    // Neither encoding: keep the ASCII characters and mark the rest, so the names stay readable.
    std::string text;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x80) {
            text += c;
        } else {
            // One mark per byte, not per character.
            text += "\xEF\xBF\xBD";
        }
    }
    return text;
}

}  // namespace

std::vector<std::string> SplitHintText(std::string_view bytes) {
    const std::string text = DecodeHintText(bytes);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The loop stops at the text's end, so a final line end adds no empty line, while "a\n\nb"
    // keeps its empty middle line.
    while (start < text.size()) {
        // Either CR or LF ends a line; a CR followed directly by LF is taken as one line end
        // below.
        const auto end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
    return lines;
}

std::optional<std::vector<std::string>> ReadHintLines(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (common::ReadFileStart(path, kMaxHintBytes, bytes) != common::ReadStatus::kRead) {
        return std::nullopt;
    }
    return SplitHintText(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<std::string> BuildHintLabels(int kind, int entryCount,
                                         const std::vector<std::string>& lines, bool exchange) {
    std::vector<std::string> labels;
    // A negative count reserves nothing, and the loop then makes no labels.
    labels.reserve(static_cast<std::size_t>(entryCount > 0 ? entryCount : 0));
    const bool nameFirst = exchange && kind == kFontPage;
    for (int i = 0; i < entryCount; ++i) {
        std::string label = EntryLabel(i, kind);
        // Entries beyond the file's lines keep the bare label, and lines beyond the entry count
        // are ignored.
        if (static_cast<std::size_t>(i) < lines.size()) {
            const std::string& line = lines[static_cast<std::size_t>(i)];
            label = nameFirst ? line + " - " + label : label + " - " + line;
        }
        labels.push_back(std::move(label));
    }
    return labels;
}

std::optional<std::vector<std::string>> LoadHintList(common::UserInteraction& ui, int kind,
                                                     const std::string& exeDir, bool exchange) {
    const PageFacts* facts = FactsOf(kind);
    if (!facts) {
        // An unknown kind is the only case that gives nothing.
        ui.ShowPlainMessage(kInternalError);
        return std::nullopt;
    }
    const auto lines = ReadHintLines(exeDir + facts->hintFileName);
    // An unreadable hint file still yields the labels, each without a hint.
    return BuildHintLabels(kind, facts->entryCount, lines.value_or(std::vector<std::string>{}),
                           exchange);
}

}  // namespace editor
