// PageFolder: the private folder that holds one report's page files, and the removal of the
// folders that a killed program left behind.
//
//   <temporary folder>/travoken-pages-XXXXXX/   0700, a name no one else holds (mkdtemp)
//       owner.lock                               0600, empty; locked while the folder is in use
//       page00001.pic ...                        the pages (PageQueue)
//
// The lock (flock, exclusive) lives as long as the folder's owner: the kernel lets it go when
// the process ends, however it ends, so a lock that can be taken tells for sure that the
// folder's program is gone; a process id would not, since the system reuses it. The lock file
// is locked under another name first and then renamed to "owner.lock", so that it never shows
// unlocked while its program lives.
//
// removeAbandoned() runs at the program's start and removes every such folder of this user
// whose lock it can take. A folder whose lock is held, by another copy of the program or by
// this one, is kept; so is a folder without "owner.lock", which is either being made at this
// moment (and holds no page yet) or was left by a release that did not lock its folders.
#pragma once

#include <filesystem>
#include <string>

namespace rt {

class PageFolder {
public:
    PageFolder() = default;
    PageFolder(const PageFolder&) = delete;
    PageFolder& operator=(const PageFolder&) = delete;
    ~PageFolder();

    // Makes a new locked folder under `parent`, when none is made; false, with `error` set,
    // when it cannot.
    bool make(const std::filesystem::path& parent, std::string& error);
    // Removes the folder with everything in it, then lets its lock go.
    void remove();
    // The folder; empty when none is made.
    const std::filesystem::path& path() const noexcept { return m_path; }

    // Removes the page folders under `parent` whose program has ended.
    static void removeAbandoned(const std::filesystem::path& parent);
    // Where page folders are made: the system's temporary folder.
    static std::filesystem::path temporaryFolder();

private:
    std::filesystem::path m_path;
    int m_lock = -1;
};

}  // namespace rt
