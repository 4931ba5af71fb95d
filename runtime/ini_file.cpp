// The INI file over SimpleIni, with a load that tells a missing file from an unreadable one
// and a save that replaces the file atomically.
#include "runtime/ini_file.h"

// Names and values are bytes; no character conversion.
#define SI_NO_CONVERSION
#include <SimpleIni.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "runtime/write_all.h"

namespace rt {

namespace fs = std::filesystem;

class IniFile::Entries {
public:
    Entries() {
        // Written the way the private-profile functions write: "key=value".
        ini.SetSpaces(false);
    }
    CSimpleIniA ini;
};

namespace {

enum class ReadResult { kRead, kMissing, kFailed };

ReadResult readWholeFile(const fs::path& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::kMissing : ReadResult::kFailed;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(got));
    ::close(fd);
    return got == 0 ? ReadResult::kRead : ReadResult::kFailed;
}

// Makes a finished rename durable. Failure here is not reported: the new file is already in
// place, and the worst a crash can do now is bring back the previous complete file.
void syncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// What can fail: making the directory, creating the temporary file (no space, no permission),
// writing or flushing it, and the rename (the target is a directory, another file system).
// Every failure removes the temporary file and leaves the target untouched.
bool replaceFile(const fs::path& path, std::string_view text) {
    const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) return false;

    std::string temporary = (directory / (path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectory(directory);
    return true;
}

}  // namespace

IniFile::IniFile(fs::path path) : m_path(std::move(path)), m_entries(std::make_unique<Entries>()) {}

IniFile::~IniFile() = default;

bool IniFile::load() {
    m_entries = std::make_unique<Entries>();
    std::string text;
    switch (readWholeFile(m_path, text)) {
        case ReadResult::kMissing:
            return true;
        case ReadResult::kFailed:
            return false;
        case ReadResult::kRead:
            break;
    }
    if (m_entries->ini.LoadData(text) >= 0) return true;
    m_entries = std::make_unique<Entries>();
    return false;
}

std::string IniFile::value(std::string_view section, std::string_view key,
                           std::string_view fallback) const {
    const char* found =
        m_entries->ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    return found != nullptr ? std::string(found) : std::string(fallback);
}

bool IniFile::setValue(std::string_view section, std::string_view key, std::string_view value) {
    if (section.size() > kMaxNameLength || key.size() > kMaxNameLength ||
        value.size() > kMaxValueLength) {
        return false;
    }
    // Anything that would end its line early would read back as other entries.
    if (section.find_first_of("]\r\n") != std::string_view::npos ||
        key.find_first_of("=\r\n") != std::string_view::npos ||
        value.find_first_of("\r\n") != std::string_view::npos) {
        return false;
    }
    return m_entries->ini.SetValue(std::string(section).c_str(), std::string(key).c_str(),
                                   std::string(value).c_str()) >= 0;
}

bool IniFile::save() const {
    std::string text;
    if (m_entries->ini.Save(text) < 0) return false;
    return replaceFile(m_path, text);
}

}  // namespace rt
