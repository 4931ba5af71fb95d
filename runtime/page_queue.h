// PageQueue: the page images of one report, in page order, each in a file of its own.
//
// The files live in a private directory that the queue makes under the system's temporary
// folder on the first page (a PageFolder, mode 0700; each file 0600, created new), because the
// pages show passwords. clear() and the destructor remove the files and the directory, so the
// pages never outlive the report, whichever way it ends; the folder of a program that is
// killed meanwhile goes at the next start (PageFolder::removeAbandoned).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/page_folder.h"

namespace rt {

class PageQueue {
public:
    PageQueue() = default;
    PageQueue(const PageQueue&) = delete;
    PageQueue& operator=(const PageQueue&) = delete;

    // Writes the next page's image; false, with error() set, when the directory or the file
    // cannot be made or written (the queue is unchanged then).
    bool add(std::string_view image);
    // Removes every page file and the directory.
    void clear();

    const std::vector<std::string>& files() const noexcept { return m_files; }
    std::size_t size() const noexcept { return m_files.size(); }
    bool empty() const noexcept { return m_files.empty(); }
    // The directory the pages are in; empty until the first page.
    const std::filesystem::path& directory() const noexcept { return m_folder.path(); }
    // Why the last add() failed.
    const std::string& error() const noexcept { return m_error; }

private:
    PageFolder m_folder;
    std::vector<std::string> m_files;
    std::string m_error;
};

}  // namespace rt
