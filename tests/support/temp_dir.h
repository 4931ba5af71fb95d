// A fresh directory under the temporary directory (normally /tmp) that removes itself, with
// everything in it, when the TempDir is destroyed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vtx::test {

class TempDir {
public:
    TempDir();  // throws std::system_error when the directory cannot be made
    ~TempDir();

    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // The path of the file called name inside the directory.
    std::string file(std::string_view name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

}  // namespace vtx::test
