/*
 * Creates a uniquely named file beside the target and renames it over the target; m_temporary is
 * non-empty only between the two, which tells the destructor whether to unlink.
 */
#include "platform/qt/private_output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace rt::qt {

PrivateOutputFile::~PrivateOutputFile() {
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
}

bool PrivateOutputFile::create() {
    // The target's own folder keeps the rename within one file system.
    std::string pattern = (m_target.parent_path() / ".travoken-XXXXXX").string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);  // written by name
    m_temporary = pattern;
    return true;
}

bool PrivateOutputFile::commit() {
    if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0) return false;
    m_temporary.clear();
    return true;
}

}  // namespace rt::qt
