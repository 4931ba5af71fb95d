// PrivateOutputFile: a file that only its owner can read from its first byte, written under a
// temporary name beside its final one and put in place in one step when it is complete.
//
//   1. create(): a new file ".travoken-XXXXXX" in the final name's folder, mode 0600 whatever
//      the umask (mkostemp);
//   2. the caller writes it by temporaryPath();
//   3. commit(): rename(2) gives it the final name, replacing a file of that name.
//
// A file that was there under the final name is replaced, never written into, so that no one
// who could read it, or still has it open, sees the new contents. Without commit() (a failure)
// the final name keeps what it held and the destructor removes the temporary file; a writer
// killed before step 3 leaves the final name as it was and the temporary file, still 0600.
#pragma once

#include <filesystem>
#include <utility>

namespace rt::qt {

class PrivateOutputFile {
public:
    explicit PrivateOutputFile(std::filesystem::path target) : m_target(std::move(target)) {}
    PrivateOutputFile(const PrivateOutputFile&) = delete;
    PrivateOutputFile& operator=(const PrivateOutputFile&) = delete;
    ~PrivateOutputFile();

    // Makes the empty temporary file; false (errno set) when it cannot.
    bool create();
    const std::filesystem::path& temporaryPath() const noexcept { return m_temporary; }
    // Gives the temporary file the final name; false (errno set) when it cannot.
    bool commit();

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
};

}  // namespace rt::qt
