// One user's password entries as a list of a fixed number of rows, under benchmark: the
// program's page-loaded list (the browse engine in a headless runtime) or SQLite reading the
// same pages as keyset queries. Opening a list shows its first page; each step then reads
// what the list shows next. Failures throw std::runtime_error.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vtx::bench {

// The rows a list shows: service, URL and login name of each entry.
using ShownRows = std::vector<std::vector<std::string>>;

class PagedList {
public:
    virtual ~PagedList() = default;

    // The next page; at the end of the user's entries the list keeps its last full page.
    virtual void pageDown() = 0;
    // The user's last page, then the first again.
    virtual void scrollBottom() = 0;
    virtual void scrollTop() = 0;
    virtual ShownRows shown() const = 0;
};

// The rows' "service/name" pairs, from the first to the last shown: what the engines must
// agree on.
std::string describeRows(const ShownRows& rows);

// The program's password file (Travo_P) in directory, opened by a headless runtime whose
// data files are installed with the owner passwords the bench builds its files with.
std::unique_ptr<PagedList> openBrowsedList(const std::filesystem::path& directory,
                                           const std::string& user, int rows);

// The SQLite file of openSqlitePasswordFile in directory, on a connection of its own.
std::unique_ptr<PagedList> openKeysetList(const std::filesystem::path& directory,
                                          const std::string& user, int rows);

}  // namespace vtx::bench
