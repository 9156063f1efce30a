#include "common/IniFile.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "common/Platform.h"
#include "common/SafeWrite.h"

namespace common {

namespace {

// A settings file is a few kilobytes; anything far larger is not one and is not read.
constexpr std::int64_t kMaxFileSize = 16 * 1024 * 1024;

// A carriage return at either end counts as a blank: files that went through two conversions of
// their line ends carry stray ones, and a line must read the same after the file is saved.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = AsciiLower(c);
    return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
}

// Hexadecimal up to 32 bits, read as the two's-complement value ("$FFFFFFFF" is -1).
std::optional<std::int32_t> ParseHex(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFu) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    text = Trim(text);
    if (text.starts_with('$')) {
        return ParseHex(text.substr(1));
    }
    if (text.starts_with("0x") || text.starts_with("0X")) {
        return ParseHex(text.substr(2));
    }
    return ParseDecimal(text);
}

// The first entry of that key in any section of that name; const or not, as the sections are.
template <typename Sections>
auto* FindEntry(Sections& sections, std::string_view section, std::string_view key) {
    for (auto& candidate : sections) {
        if (!SameName(candidate.name, section)) {
            continue;
        }
        for (auto& entry : candidate.entries) {
            if (!entry.verbatim && SameName(entry.key, key)) {
                return &entry;
            }
        }
    }
    return static_cast<decltype(&sections.front().entries.front())>(nullptr);
}

// A line break inside a value would turn the rest of it into lines of their own.
std::string OneLine(const std::string& value) {
    std::string line = value;
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}

}  // namespace

void IniFile::LoadFromText(std::string_view text) {
    preamble_.clear();
    sections_.clear();
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        while (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Byte-order marks belong to the first line that holds anything; blank lines are not
        // written back, so marks are dropped wherever they stand before it. A second mark comes
        // from an editor that added its own.
        if (preamble_.empty() && sections_.empty()) {
            while (line.starts_with("\xEF\xBB\xBF")) {
                line.remove_prefix(3);
            }
        }
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty()) {
            continue;  // blank lines are written anew after each section
        }
        if (trimmed.front() == '[' && trimmed.find(']') != std::string_view::npos) {
            const auto close = trimmed.rfind(']');
            sections_.push_back({std::string(Trim(trimmed.substr(1, close - 1))), {}});
            continue;
        }
        const auto equals = line.find('=');
        if (sections_.empty() || trimmed.front() == ';' || trimmed.front() == '#' ||
            equals == std::string_view::npos) {
            auto& lines = sections_.empty() ? preamble_ : sections_.back().entries;
            lines.push_back({std::string(line), {}, true});
            continue;
        }
        // Blanks around the equals sign are a hand edit's, not part of the name or the value.
        sections_.back().entries.push_back({std::string(Trim(line.substr(0, equals))),
                                            std::string(Trim(line.substr(equals + 1)))});
    }
}

ReadStatus IniFile::Load(const std::string& path) {
    LoadFromText({});
    std::vector<std::uint8_t> bytes;
    const ReadStatus status = ReadFileBytes(path, kMaxFileSize, bytes);
    if (status == ReadStatus::kRead) {
        LoadFromText(
            os::DecodeSystemText({reinterpret_cast<const char*>(bytes.data()), bytes.size()}));
    }
    return status;
}

bool IniFile::LoadFromFile(const std::string& path) {
    return Load(path) == ReadStatus::kRead;
}

std::string IniFile::ToText() const {
    std::string text;
    for (const auto& line : preamble_) {
        text += line.key + "\n";
    }
    if (!preamble_.empty()) {
        text += "\n";
    }
    for (const auto& section : sections_) {
        text += "[" + section.name + "]\n";
        for (const auto& entry : section.entries) {
            text += entry.verbatim ? entry.key + "\n" : entry.key + "=" + entry.value + "\n";
        }
        text += "\n";
    }
    return text;
}

bool IniFile::SaveToFile(const std::string& path) const {
    const std::string text = os::EncodeSystemText(ToText());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return WriteFileSafely(path, {bytes, text.size()}) == SafeWriteResult::kWritten;
}

const std::string* IniFile::Find(std::string_view section, std::string_view key) const {
    const auto* entry = FindEntry(sections_, section, key);
    return entry ? &entry->value : nullptr;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                const std::string& defaultValue) const {
    const std::string* value = Find(section, key);
    return value ? *value : defaultValue;
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
    const std::string* value = Find(section, key);
    if (!value) {
        return defaultValue;
    }
    return ParseInteger(*value).value_or(defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key,
                          const std::string& value) {
    if (auto* existing = FindEntry(sections_, section, key)) {
        existing->value = OneLine(value);
        return;
    }
    const auto found = std::find_if(sections_.begin(), sections_.end(),
                                    [&](const Section& s) { return SameName(s.name, section); });
    Section& target = found != sections_.end()
                          ? *found
                          : sections_.emplace_back(Section{std::string(section), {}});
    target.entries.push_back({std::string(key), OneLine(value)});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

}  // namespace common
