// Arbitrary settings files. The input is the file's text, optionally followed by a zero byte and
// "section\0key\0value" for a write. Reading never fails; the text written after a load loads to
// the same contents and the same text; a value written is read back, before and after a save.

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/IniFile.h"

namespace {

using Names = std::vector<std::pair<std::string, std::string>>;

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The section and key names that the text seems to hold, found by a parser of our own so that
// the reads ask for names the reader may have got wrong as well as right.
Names NamesIn(std::string_view text) {
    constexpr std::size_t kMaxNames = 64;
    Names names;
    std::string section;
    while (!text.empty() && names.size() < kMaxNames) {
        const auto end = std::min(text.find('\n'), text.size());
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        const auto close = line.rfind(']');
        if (line.starts_with('[') && close != std::string_view::npos) {
            section = std::string(Trim(line.substr(1, close - 1)));
        } else if (const auto equals = line.find('='); equals != std::string_view::npos) {
            names.emplace_back(section, std::string(Trim(line.substr(0, equals))));
        }
    }
    names.emplace_back("WINDOW", "MAIN_LEFT");  // and one the editor really reads
    return names;
}

// A plain decimal number must read as itself.
void CheckInteger(const common::IniFile& ini, const std::string& section, const std::string& key) {
    const std::string value = ini.ReadString(section, key, "");
    const std::int32_t read = ini.ReadInteger(section, key, 12345);
    Check(ini.ReadBool(section, key, true) == (ini.ReadInteger(section, key, 1) != 0));
    std::string_view digits = Trim(value);
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
        if (digits.starts_with('-')) {
            return;
        }
    }
    std::int32_t parsed = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size()) {
        Check(read == parsed);
    }
}

void CheckSameReads(const common::IniFile& a, const common::IniFile& b, const Names& names) {
    for (const auto& [section, key] : names) {
        Check(a.ReadString(section, key, "\x01") == b.ReadString(section, key, "\x01"));
        Check(a.ReadInteger(section, key, -7) == b.ReadInteger(section, key, -7));
    }
}

// A name that the text form keeps as it is: one line, no blanks at its ends, nothing that would
// make its line a comment or a section of its own.
bool PlainName(std::string_view name, bool key) {
    if (name.find_first_of(key ? "\r\n=" : "\r\n") != std::string_view::npos ||
        Trim(name) != name) {
        return false;
    }
    return !key || (!name.starts_with(';') && !name.starts_with('#') && !name.starts_with('['));
}

std::string OneLine(std::string value) {
    std::replace(value.begin(), value.end(), '\r', ' ');
    std::replace(value.begin(), value.end(), '\n', ' ');
    return value;
}

common::IniFile Reloaded(const common::IniFile& ini) {
    common::IniFile again;
    again.LoadFromText(ini.ToText());
    return again;
}

void CheckWrite(const common::IniFile& loaded, const std::string& section, const std::string& key,
                const std::string& value) {
    const bool plain = PlainName(section, false) && PlainName(key, true);

    common::IniFile ini = loaded;
    ini.WriteString(section, key, value);
    Check(ini.ReadString(section, key, "") == OneLine(value));
    if (plain) {
        Check(Reloaded(ini).ReadString(section, key, "") == Trim(OneLine(value)));
    }

    std::int32_t number = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(4, value.size()); ++i) {
        number = static_cast<std::int32_t>(static_cast<std::uint32_t>(number) << 8 |
                                           static_cast<std::uint8_t>(value[i]));
    }
    ini = loaded;
    ini.WriteInteger(section, key, number);
    Check(ini.ReadInteger(section, key, 0) == number);
    ini.WriteBool(section, key, number % 2 != 0);
    Check(ini.ReadBool(section, key, number % 2 == 0) == (number % 2 != 0));
    if (plain) {
        Check(Reloaded(ini).ReadBool(section, key, number % 2 == 0) == (number % 2 != 0));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto zero = input.find('\0');
    const std::string_view text = input.substr(0, zero);

    common::IniFile ini;
    ini.LoadFromText(text);
    const Names names = NamesIn(text);
    for (const auto& [section, key] : names) {
        CheckInteger(ini, section, key);
    }

    const std::string written = ini.ToText();
    common::IniFile again;
    again.LoadFromText(written);
    Check(again.ToText() == written);
    CheckSameReads(ini, again, names);

    if (zero != std::string_view::npos) {
        std::string_view rest = input.substr(zero + 1);
        std::string parts[3];
        for (std::string& part : parts) {
            const auto end = std::min(rest.find('\0'), rest.size());
            part = std::string(rest.substr(0, end));
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        CheckWrite(ini, parts[0], parts[1], parts[2]);
    }
    return 0;
}
