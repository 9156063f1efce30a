#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/FileRead.h"

namespace common {

// An INI file held in memory: "[SECTION]" lines, then "KEY=value" lines. Section and key names
// match without regard to case; sections and keys the program does not know keep their place
// through a rewrite. Text is UTF-8 in memory; the file is in the system's code page (the ANSI
// code page on Windows, see os::DecodeSystemText).
class IniFile {
public:
    void LoadFromText(std::string_view text);
    // A missing or unreadable file leaves the contents empty and answers false.
    bool LoadFromFile(const std::string& path);
    // The same, telling a missing file (a first run) from one that exists but cannot be read
    // (locked, not a regular file, far too large), whose contents must then not be overwritten.
    ReadStatus Load(const std::string& path);
    std::string ToText() const;  // a blank line after each section
    // The whole text through the safe whole-file write; false when it could not be written.
    bool SaveToFile(const std::string& path) const;

    std::string ReadString(std::string_view section, std::string_view key,
                           const std::string& defaultValue) const;
    // Decimal, or hexadecimal after "0x" or "$"; a value that does not parse gives the default.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    // An integer, any non-zero value meaning true.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    void WriteString(std::string_view section, std::string_view key, const std::string& value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);  // 1 or 0

private:
    struct Entry {
        std::string key;
        std::string value;
        bool verbatim = false;  // a comment or other line without a key, kept as it stands in `key`
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    const std::string* Find(std::string_view section, std::string_view key) const;
    std::vector<Entry> preamble_;  // lines before the first section, kept verbatim
    std::vector<Section> sections_;
};

}  // namespace common
