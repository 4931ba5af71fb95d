// One INI file held in memory: sections of key=value lines, read from disk whole and written
// back whole. Section and key names are matched without regard to case and kept exactly as
// written ("?Browse:1" stays "?Browse:1"); values are text. A missing file reads as empty.
//
// Invariants:
// - save() replaces the file atomically: the new text goes to a temporary file in the same
//   directory, is flushed, and is renamed over the old file, so a crash leaves either the old
//   file or the new one, never a mixture. No temporary file outlives save().
// - Names are at most kMaxNameLength characters and values at most kMaxValueLength; setValue()
//   refuses longer ones and leaves the file unchanged.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class IniFile {
public:
    static constexpr std::size_t kMaxNameLength = 64;
    static constexpr std::size_t kMaxValueLength = 1024;

    explicit IniFile(std::filesystem::path path);
    ~IniFile();

    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // Reads the file. A missing file gives an empty INI and succeeds; false when the file
    // exists but cannot be read (the INI is then empty).
    bool load();

    // The value of key in section, or fallback when either is missing.
    std::string value(std::string_view section, std::string_view key,
                      std::string_view fallback = {}) const;

    // Sets key in section, adding either when missing. Keys keep the order they were first
    // added in. False when a name or the value is too long or would not read back as written
    // (a line break anywhere, "=" in a key, "]" in a section name).
    bool setValue(std::string_view section, std::string_view key, std::string_view value);

    // Writes the file, creating its directory when missing. False when it cannot be written;
    // the file on disk is then as it was.
    bool save() const;

private:
    class Entries;

    std::filesystem::path m_path;
    std::unique_ptr<Entries> m_entries;
};

}  // namespace rt
