// TempDir: mkdtemp on the way in, remove_all on the way out.
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <system_error>

namespace vtx::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "travoken-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace vtx::test
